#include "engine/physics/PhysicsDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsWorld3D.h"

namespace engine {

PhysicsDriver::PhysicsDriver(Runtime& runtime)
    : runtime_(runtime), world_(std::make_unique<PhysicsWorld3D>()) {
    hook_ = runtime_.AddHook(FramePhase::FixedStep,
                             [this] { world_->Step(runtime_.world().time().fixedDeltaTime); });
}

PhysicsDriver::~PhysicsDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

}  // namespace engine
