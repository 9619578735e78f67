#include "engine/render/RenderDriver.h"

#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace engine {

RenderDriver::RenderDriver(Runtime& runtime) : runtime_(runtime) {
    // Globals and lighting belong to a run: a new runtime starts without the last one's.
    Shader::ClearGlobals();
    RenderSettings::Reset();
    hook_ = runtime_.AddHook(FramePhase::Render,
                             [this] { renderer_.Render(GraphicsDevice::Current()); });
}

RenderDriver::~RenderDriver() {
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

}  // namespace engine
