#include "framework/effects/ParticleAutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace orvo {

void ParticleAutoDestroy::Update() {
    if (!particles) particles = GetComponent<engine::ParticleSystem>();
    if (const engine::ParticleSystem* system = particles.Get()) {
        if (system->particleCount() > 0) {
            started = true;
            return;
        }
        if (!started) return;
    }
    if (delay > 0.0f) {
        delay -= engine::Time::deltaTime();
        return;
    }
    // A throwing callback must not keep the object alive, raising it again every frame.
    if (onFinished) engine::Guarded(onFinished, "ParticleAutoDestroy::onFinished");
    engine::Object::Destroy(&gameObject());
}

}  // namespace orvo
