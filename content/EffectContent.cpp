#include "content/EffectContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "framework/effects/ParticleAutoDestroy.h"
#include "framework/effects/ParticleEffect.h"

namespace content {

void BuildParticleEffect(engine::GameObject& root) {
    auto* system = root.AddComponent<engine::ParticleSystem>();
    engine::ParticleMainModule& main = system->main();
    // The spawner bursts the particles by hand; the system itself emits nothing.
    main.duration = 1.0f;
    main.loop = false;
    main.playOnAwake = false;
    // Longer than the hit area's one-second delay, so the area opens while the burst still flies.
    main.startLifetime = {1.5f, 2.0f};
    main.startSpeed = {150.0f, 300.0f};
    main.gravityModifier = 0.3f;
    // The particles stay where they burst when the effect's parent moves on.
    main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    main.maxParticles = 200;
    system->emission().rateOverTime = 0.0f;
    system->shape().radius = 5.0f;
    system->colorOverLifetime().enabled = true;
    system->colorOverLifetime().color =
        engine::Gradient(engine::Color::white, engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The burst slows to a drift until the delay is over, then flies out.
    system->limitVelocityOverLifetime().enabled = true;
    system->limitVelocityOverLifetime().limit = 40.0f;
    system->limitVelocityOverLifetime().dampen = 0.2f;

    auto* hitArea = root.AddComponent<engine::CircleCollider2D>();
    hitArea->SetIsTrigger(true);

    engine::GameObject* area = engine::GameObject::Create("Area");
    area->transform().SetParent(&root.transform(), false);
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);

    auto* effect = root.AddComponent<orvo::ParticleEffect>();
    effect->particles = system;
    effect->hitArea = hitArea;
    effect->areaObject = box;
    root.AddComponent<orvo::ParticleAutoDestroy>();
}

}  // namespace content
