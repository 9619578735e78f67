#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace orvo {

// Destroys its object once the particle system on it has emitted and every particle has died,
// `delay` seconds later, after raising onFinished. Without a particle system it counts the
// delay down at once.
class ParticleAutoDestroy : public engine::MonoBehaviour {
  public:
    void Update() override;

    engine::Handle<engine::ParticleSystem> particles;  // looked up on first use
    float delay = 0.0f;
    bool started = false;
    std::function<void()> onFinished;
};

}  // namespace orvo
