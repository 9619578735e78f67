#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/particles/Particle.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace orvo {

// Pulls the live particles of the system on its object towards its position: every frame each
// particle's velocity gains `strength` along the unit vector to the centre. The centre is the
// attractor's position when the system simulates in world space, the system's origin when in
// local space (Start warns about that, since it is rarely what was meant).
class ParticleAttractor : public engine::MonoBehaviour {
  public:
    // Look the particle system up where unknown and make the buffer hold its maximum particle
    // count. Return whether there is a system.
    bool EnsureBuffer();

    // The buffer check, the transform cache and the local-space warning. Without a particle
    // system, raises NullReferenceException.
    void Start() override;
    // After the frame's particle step, so the particles emitted in it are pulled too.
    void LateUpdate() override;

    engine::Handle<engine::ParticleSystem> particles;  // looked up on first use
    std::vector<engine::Particle> buffer;
    engine::Handle<engine::Transform> cachedTransform;
    float strength = 1.0f;
    bool keepParticleZ = false;
};

}  // namespace orvo
