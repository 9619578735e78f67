#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Configure root as the framework's particle effect (what ParticleEffect::Spawn instantiates):
// a burst of particles in world space that slows under a velocity limit and fades out, a
// trigger circle as its hit area, an area box on a child object, and the auto-destroy that
// removes the effect once its particles are gone.
void BuildParticleEffect(engine::GameObject& root);

}  // namespace content
