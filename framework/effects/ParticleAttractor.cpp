/*
 * Pulls live particles towards this object by adding to their velocity once per frame. Start finds
 * the particle system and sizes a buffer; each LateUpdate checks both again, copies the particles
 * out, changes them and writes them back. Without a system, Start throws and LateUpdate does
 * nothing.
 */
#include "framework/effects/ParticleAttractor.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {

bool ParticleAttractor::EnsureBuffer() {
    if (!particles) particles = GetComponent<engine::ParticleSystem>();
    const engine::ParticleSystem* system = particles.Get();
    if (system == nullptr) return false;
    // maxParticles is a plain setting; the system never keeps more than its hard limit.
    const auto size = static_cast<std::size_t>(
        std::clamp(system->main().maxParticles, 0, engine::ParticleSystem::kMaxParticlesLimit));
    // The buffer only grows, so lowering maxParticles later costs no reallocation.
    if (buffer.size() < size) buffer.resize(size);
    return true;
}

void ParticleAttractor::Start() {
    const bool found = EnsureBuffer();
    // Set before the throw below, so it is filled even when no system was found.
    cachedTransform = &transform();
    if (!found) {
        throw engine::NullReferenceException("ParticleAttractor on '" + name() +
                                             "': no ParticleSystem on its object");
    }
    if (particles->main().simulationSpace == engine::ParticleSystemSimulationSpace::Local) {
        engine::Debug::LogWarning("ParticleAttractor on '" + name() +
                                  "': the particle system simulates in local space, so the "
                                  "particles are pulled to the system's origin");
    }
}

void ParticleAttractor::LateUpdate() {
    // Checked every frame: a buffer shorter than the live particles would drop the rest when
    // they are written back, should maxParticles grow after the start.
    if (!EnsureBuffer()) return;
    engine::ParticleSystem& system = *particles;
    const engine::Vector3 position =
        cachedTransform ? cachedTransform->position() : transform().position();
    // The target must be in the same space as the particle positions: the object's position in
    // world space, otherwise the origin.
    const engine::Vector3 centre =
        system.main().simulationSpace == engine::ParticleSystemSimulationSpace::World
            ? position
            : engine::Vector3::zero;
    const int count = system.GetParticles(buffer);
    for (int i = 0; i < count; ++i) {
        engine::Particle& particle = buffer[static_cast<std::size_t>(i)];
        engine::Vector3 from = particle.position;
        // In world space this makes the z difference zero, so the pull acts in x and y only.
        if (!keepParticleZ) from.z = position.z;
        // Normalizing makes the pull equally strong at any distance; it adds up over frames, so
        // particles keep gaining speed.
        particle.velocity += (centre - from).normalized() * strength;
    }
    // The edits were made on copies and take effect only here; entries past count are left over
    // from earlier frames and stay out.
    system.SetParticles(
        std::span<const engine::Particle>(buffer.data(), static_cast<std::size_t>(count)));
}

}  // namespace orvo
