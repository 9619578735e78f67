/*
 * Registers the framework content, spawns one particle effect through its static Spawn call and
 * steps simulated time to check its whole life. The test reads the effect at three moments: just
 * after the burst, once the hit area is open, and after removal. Registration must come before
 * Spawn, and the fixture unregisters the prefab afterwards.
 */
#include "content/EffectContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/FrameworkContent.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/resource/Resources.h"
#include "framework/effects/ParticleEffect.h"
#include "tests/support/EngineTest.h"

namespace content {
namespace {

class EffectContentTest : public engine::EngineTest {
  protected:
    // Runs even when an ASSERT ends the test body early, so the prefab does not stay registered
    // for the next test.
    ~EffectContentTest() override {
        engine::Resources::Unregister(std::string(orvo::ParticleEffect::PrefabPath));
    }
};

// The registered effect plays through on its own: burst, hit area opened while the particles
// still fly, then gone with its area object once the particles have died.
TEST_F(EffectContentTest, TheRegisteredEffectBurstsOpensAndCleansUp) {
    RegisterFrameworkContent();
    ASSERT_TRUE(engine::Resources::Exists(orvo::ParticleEffect::PrefabPath));
    engine::GameObject* parent = engine::GameObject::Create("Level");
    auto removed = std::make_shared<int>(0);
    orvo::ParticleEffect::SpawnArgs args;
    args.parent = &parent->transform();
    args.burstCount = 12;
    args.onRemoved = [removed] { ++*removed; };
    args.position = {200.0f, 100.0f, 0.0f};
    args.startSize = 6.0f;
    args.areaSize = {58.0f, 58.0f};
    args.hitRadius = 20.0f;
    args.minRotation = -45.0f;
    args.maxRotation = 45.0f;
    orvo::ParticleEffect* effect = orvo::ParticleEffect::Spawn(args);
    // Handles can still be asked IsNull after their objects are destroyed; the plain pointers
    // effect and system must not be read after the final step.
    const engine::Handle<engine::GameObject> object = &effect->gameObject();
    const engine::Handle<engine::BoxCollider2D> area = effect->areaObject;
    engine::ParticleSystem* system = effect->particles.Get();

    StepFrames(1);
    EXPECT_EQ(system->particleCount(), 12);
    EXPECT_TRUE(system->limitVelocityOverLifetime().enabled);
    StepSeconds(1.1);
    EXPECT_TRUE(effect->finished);
    EXPECT_TRUE(effect->hitArea->enabled());
    EXPECT_EQ(system->particleCount(), 12);

    StepSeconds(2.0);
    EXPECT_TRUE(object.IsNull());
    EXPECT_TRUE(area.IsNull());
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
}  // namespace content
