#include "engine/physics2d/Physics2DDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"

namespace engine {

Physics2DDriver::Physics2DDriver(Runtime& runtime)
    : runtime_(runtime), world_(std::make_unique<PhysicsWorld2D>()) {
    hook_ = runtime_.AddHook(FramePhase::FixedStep,
                             [this] { world_->Step(runtime_.world().time().fixedDeltaTime); });
}

Physics2DDriver::~Physics2DDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

}  // namespace engine
