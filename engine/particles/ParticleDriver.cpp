/*
 * Hooks into the runtime's Animate phase and, on each call, gathers the particle systems afresh
 * and advances them by the frame time. The hook captures this driver, so the destructor removes it
 * while that runtime is still current.
 */
#include "engine/particles/ParticleDriver.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleDriver::ParticleDriver(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(FramePhase::Animate, [this] { Step(); });
}

ParticleDriver::~ParticleDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

void ParticleDriver::Step() {
    // Pointers from the last frame may be stale, so only the vector's storage is reused.
    systems_.clear();
    detail::FindAllComponents(ComponentQueryOf<ParticleSystem>(), false, systems_);
    const float deltaTime = Time::deltaTime();
    for (Component* component : systems_) {
        auto* system = static_cast<ParticleSystem*>(component);
        Guarded([&] { system->Advance(deltaTime); }, "a particle system");
    }
}

}  // namespace engine
