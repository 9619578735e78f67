#include <gtest/gtest.h>

#include <memory>

#include "engine/core/MonoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Font.h"
#include "framework/core/Utils.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/TransformTarget.h"
#include "framework/ui/TextLabel.h"
#include "tests/framework/tween/ActionDriver.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

class UtilsAnimationsTest : public engine::EngineTest {
  protected:
    UtilsAnimationsTest() {
        engine::GameObject::Create("actions")->AddComponent<testing::ActionDriver>();
        button = engine::GameObject::Create("button");
        button->transform().SetLocalScale({1, 1, 2});
    }
    engine::Vector3 Scale() const { return button->transform().localScale(); }
    int Running() {
        auto* target = button->GetComponent<TransformTarget>();
        return target == nullptr ? 0 : ActionManager::Instance().ActionCount(*target);
    }

    engine::GameObject* button = nullptr;
};

TEST_F(UtilsAnimationsTest, APressDuringAPopEndsAtExactlyOne) {
    Utils::PopAnimation(button->transform());
    StepSeconds(0.2);
    EXPECT_NE(Scale().x, 1.0f);
    Utils::PressAnimation(button->transform());
    EXPECT_EQ(Running(), 1);
    // A started action takes its first step in the next frame, with no time yet.
    StepSeconds(0.12);
    EXPECT_NEAR(Scale().x, 0.8f, 1e-4f);
    StepSeconds(0.42);
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(Scale(), engine::Vector3(1, 1, 2));
    EXPECT_EQ(Scale().x, 1.0f);
    EXPECT_EQ(Scale().z, 2.0f);  // z is never touched
}

TEST_F(UtilsAnimationsTest, APopStartedAgainRestartsFromTheCurrentScale) {
    Utils::PopAnimation(button->transform());
    StepSeconds(0.4);  // past the swell, springing back
    const float midway = Scale().x;
    EXPECT_NE(midway, 1.0f);
    Utils::PopAnimation(button->transform());
    EXPECT_EQ(Running(), 1);
    StepFrames(1);
    // The elastic swell barely moves at its start: the scale goes on from where it was.
    EXPECT_NEAR(Scale().x, midway, 0.02f);
    StepSeconds(0.66);  // the restarted pop lasts 0.7 s
    EXPECT_EQ(Running(), 1);
    StepSeconds(0.06);
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(Scale().x, 1.0f);
    EXPECT_EQ(Scale().y, 1.0f);
}

// Records what the floating text looks like at the end of every frame it lives through.
struct Look {
    float alpha = -1;
    float y = -1;
};
class LastLook : public engine::MonoBehaviour {
  public:
    void LateUpdate() override {
        out->alpha = GetComponent<TextLabel>()->Color().a;
        out->y = transform().position().y;
    }
    Look* out = nullptr;
};

TEST_F(UtilsAnimationsTest, AFloatingTextRisesFadesAndIsDestroyed) {
    auto font =
        engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans", 16);
    ASSERT_TRUE(font);
    Utils::FloatingText("+10", font, 30, {1, 0.5f, 0, 1}, {10, 20, 0}, 50);
    engine::GameObject* object = engine::GameObject::Find(Utils::kFloatingTextName);
    ASSERT_NE(object, nullptr);
    auto* label = object->GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "+10");
    EXPECT_EQ(label->FontSize(), 30);
    EXPECT_EQ(label->Font(), font);
    EXPECT_EQ(label->Color(), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(object->transform().position(), engine::Vector3(10, 20, 0));
    Look last;
    object->AddComponent<LastLook>()->out = &last;
    const engine::Handle<engine::GameObject> handle(object);

    StepSeconds(0.76);
    EXPECT_NEAR(label->Color().a, 0.5f, 0.02f);
    EXPECT_GT(object->transform().position().y, 20.0f + 45.0f);  // eased out: most of the rise
    // A fade at half alpha draws with a private material; the text itself is not rebuilt.
    EXPECT_NEAR(label->MeshRenderer()->sharedMaterial()->GetFloat(TextLabel::kAlphaProperty), 0.5f,
                0.02f);

    StepSeconds(0.74);
    ASSERT_TRUE(handle) << "gone before its 1.5 s were up";
    // Frame times summed in floats may leave the tween a hair short at 1.5 s: one frame more
    // ends it, and the object goes at the end of the frame the tween ends in.
    StepFrames(2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(last.alpha, 0.0f);
    EXPECT_FLOAT_EQ(last.y, 70.0f);
}

}  // namespace
}  // namespace orvo
