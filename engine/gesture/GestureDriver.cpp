/*
 * Ties the manager to one runtime: construction clears its state and hooks its update into
 * BeginFrame, and destruction clears it again.
 */
#include "engine/gesture/GestureDriver.h"

#include "engine/core/Runtime.h"
#include "engine/gesture/GestureManager.h"

namespace engine {

GestureDriver::GestureDriver(Runtime& runtime) : runtime_(runtime) {
    GestureManager::Reset();
    hook_ = runtime_.AddHook(FramePhase::BeginFrame, [] { GestureManager::Update(); });
}

GestureDriver::~GestureDriver() {
    // The hook is taken off only while its runtime is still the current one.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
    GestureManager::Reset();
}

}  // namespace engine
