/*
 * Builds a one-shot effect from its prefab and runs it to its end. Spawn instantiates the prefab,
 * and Configure writes the arguments onto its particle system, hit circle and separately parented
 * area box. Update then emits the burst, counts the delay down and opens the hit area, from which
 * point an entering collider can reach onTrigger. OnDestroy clears away the area box and reports
 * the removal.
 */
#include "framework/effects/ParticleEffect.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Utils.h"

namespace orvo {
namespace {

// The effect and its area sit this far in front of what they mark.
constexpr float kFrontOffset = -10.0f;
constexpr float kDegreesToRadians = 0.017453292f;

// Turns an unset or dead handle into an exception that names the part, so a badly wired prefab is
// reported instead of dereferenced.
template <class T>
T& Required(const engine::Handle<T>& handle, const char* field) {
    T* object = handle.Get();
    if (object == nullptr) {
        throw engine::NullReferenceException("ParticleEffect::Spawn: the effect prefab '" +
                                             std::string(ParticleEffect::PrefabPath) + "' has no " +
                                             field);
    }
    return *object;
}

void Configure(ParticleEffect& effect, const ParticleEffect::SpawnArgs& args) {
    // All three parts are resolved before the first write, so a missing one throws with nothing
    // configured yet.
    engine::ParticleSystem& system = Required(effect.particles, "particle system");
    engine::CircleCollider2D& hitArea = Required(effect.hitArea, "hit area");
    engine::BoxCollider2D& area = Required(effect.areaObject, "area object");

    // A target at z = 5 puts the effect at z = -5.
    effect.transform().SetPosition(args.position + engine::Vector3(0.0f, 0.0f, kFrontOffset));
    area.transform().SetParent(args.parent, false);
    // Set after the parent, because the offset is measured in the parent's space.
    area.transform().SetLocalPosition({0.0f, 0.0f, kFrontOffset});
    area.SetSize(args.areaSize);
    effect.transform().SetLocalScale({args.scale, args.scale, args.scale});

    if (auto* renderer = system.GetComponent<engine::ParticleSystemRenderer>())
        renderer->SetMaterial(args.material);
    system.main().startSize = engine::MinMaxValue(args.startSize);
    // The arguments are in degrees and become radians here: 90 turns into about 1.5708.
    system.main().startRotation = engine::MinMaxValue(args.minRotation * kDegreesToRadians,
                                                      args.maxRotation * kDegreesToRadians);
    // A fixed seed, so the effect's look follows the game's shared random sequence.
    const std::int32_t seed = Utils::SharedRandom().Next(std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max());
    system.SetUseAutoRandomSeed(false);
    // The draw covers negative numbers too; the cast wraps them, so -1 becomes 4294967295.
    system.SetRandomSeed(static_cast<std::uint32_t>(seed));
    system.Simulate(0.0f, true, true);

    hitArea.SetRadius(args.hitRadius);
    effect.burstCount = args.burstCount;
    effect.onTrigger = args.onTrigger;
    effect.onRemoved = args.onRemoved;
    // Closed until Update has run the delay down; otherwise a collider already in place could
    // trigger the effect before its burst.
    hitArea.SetEnabled(false);
}

}  // namespace

ParticleEffect* ParticleEffect::Spawn(const SpawnArgs& args) {
    const std::shared_ptr<engine::Prefab> prefab =
        engine::Resources::Load<engine::Prefab>(PrefabPath);
    if (!prefab) {
        throw engine::NullReferenceException("ParticleEffect::Spawn: no effect prefab at '" +
                                             std::string(PrefabPath) + "'");
    }
    engine::GameObject* object = engine::Object::Instantiate(*prefab);
    auto* effect = object->GetComponent<ParticleEffect>();
    try {
        if (effect == nullptr) {
            throw engine::NullReferenceException("ParticleEffect::Spawn: the effect prefab '" +
                                                 std::string(PrefabPath) +
                                                 "' has no ParticleEffect");
        }
        Configure(*effect, args);
    } catch (...) {
        // A half-made effect would burst and linger with nobody holding it.
        engine::Object::Destroy(object);
        throw;
    }
    return effect;
}

void ParticleEffect::Trigger() {
    if (onTrigger) onTrigger();
}

void ParticleEffect::Update() {
    if (finished) return;
    // Update comes back here on each frame of the delay, so the count is zeroed to emit the burst
    // just once.
    if (burstCount > 0) {
        particles->Emit(burstCount);
        burstCount = 0;
    }
    // The frame that uses up the delay still returns, and the hit area opens on the following one.
    // With a delay of 1.0 and frames of 0.25 s, four frames count down and the fifth opens it.
    if (delay > 0.0f) {
        delay -= engine::Time::deltaTime();
        return;
    }
    hitArea->SetEnabled(true);
    particles->limitVelocityOverLifetime().enabled = false;
    finished = true;
}

void ParticleEffect::OnTriggerEnter2D(engine::Collider2D& other) {
    static_cast<void>(other);
    Trigger();
}

// The area box hangs under the spawner's parent, so it would outlive the effect if it were not
// destroyed here. Configure assigns onRemoved after its checks, so a spawn that fails on a missing
// part does not raise the spawner's callback.
void ParticleEffect::OnDestroy() {
    if (engine::BoxCollider2D* area = areaObject.Get())
        engine::Object::Destroy(&area->gameObject());
    if (onRemoved) onRemoved();
}

}  // namespace orvo
