/*
 * Checks that an animation clip can drive component properties named by dotted strings, both on
 * the animated object and on a child. The bindings are registered first, then a controller with a
 * single state plays the clip, and the components are read back after 0.6 seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnimationBindings.h"
#include "engine/sprite/SpriteCollection.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class SpriteAnimationBindingsTest : public EngineTest {
  protected:
    SpriteAnimationBindingsTest() { RegisterSpriteAnimationBindings(); }

    void Play(GameObject& object, std::shared_ptr<AnimationClip> clip) {
        auto controller = std::make_shared<AnimatorController>("look");
        controller->AddState("Look", std::move(clip));
        object.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    }
};

TEST_F(SpriteAnimationBindingsTest, ClipsDriveSpriteNamesAndSingleColourChannels) {
    auto player = SpriteCollection::Load("player");
    ASSERT_NE(player, nullptr);
    GameObject* hero = GameObject::Create("hero");
    auto* sprite = hero->AddComponent<Sprite>();
    sprite->SetSprite(player, player->GetSpriteIdByName("idle_0"));
    sprite->SetColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    GameObject* shadow = GameObject::Create("shadow");
    shadow->transform().SetParent(&hero->transform());
    auto* renderer = shadow->AddComponent<SpriteRenderer>();

    auto clip = std::make_shared<AnimationClip>("hit");
    // Text does not blend between keys: the value of the last key passed holds, so at 0.6 s it is
    // "run_2" from the key at 0.5 s.
    clip->SetTextCurve("", "BaseSprite.spriteName", {{0.0f, "idle_0"}, {0.5f, "run_2"}});
    clip->SetCurve("", "BaseSprite.color.a", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    clip->SetCurve("shadow", "SpriteRenderer.color.g",
                   AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f));
    Play(*hero, clip);
    StepSeconds(0.6);

    EXPECT_EQ(sprite->CurrentSprite()->name, "run_2");
    // Alpha falls from 1 to 0 over one second, so 0.6 s leaves 0.4.
    EXPECT_NEAR(sprite->color().a, 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color().r, 0.2f) << "other channels keep their values";
    // Green rises from 0 to 0.5 over one second: 0.5 * 0.6 = 0.3. Red has no curve and keeps its
    // 1.0.
    EXPECT_NEAR(renderer->color().g, 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(renderer->color().r, 1.0f);
}

}  // namespace
}  // namespace engine
