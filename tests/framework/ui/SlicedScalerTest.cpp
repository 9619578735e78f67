/*
 * Checks that a resize of a RectTransform reaches the SlicedSprite beside it as the new size
 * divided by the sprite's own scale. The tests fill the scaler's references through Reset, then
 * change a rectangle and read the sprite's dimensions. The last one leaves out first the sprite,
 * then the rectangle.
 */
#include "framework/ui/SlicedScaler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/sprite/SlicedSprite.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

using engine::Vector2;

class SlicedScalerTest : public engine::EngineTest {};

TEST_F(SlicedScalerTest, TheSpriteTakesTheRectangleSizeInItsOwnScale) {
    struct Case {
        Vector2 rect;
        engine::Vector3 scale;
        Vector2 dimensions;
    };
    // Each axis divides on its own: in the last case 80 / 0.5 = 160 wide and 200 / 4 = 50 high,
    // which one shared factor could not give.
    const Case cases[] = {
        {{300.0f, 120.0f}, {2.0f, 2.0f, 1.0f}, {150.0f, 60.0f}},
        {{300.0f, 120.0f}, {1.0f, 1.0f, 1.0f}, {300.0f, 120.0f}},
        {{80.0f, 200.0f}, {0.5f, 4.0f, 1.0f}, {160.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.x << "x" << c.rect.y);
        engine::GameObject* object = engine::GameObject::Create("Panel");
        auto* rect = object->AddComponent<engine::RectTransform>();
        auto* sprite = object->AddComponent<engine::SlicedSprite>();
        sprite->SetScale(c.scale);
        auto* scaler = object->AddComponent<SlicedScaler>();
        // Reset takes the references from the object's components, so it comes after both were
        // added.
        scaler->Reset();
        EXPECT_EQ(scaler->rectTransform.Get(), rect);
        EXPECT_EQ(scaler->slicedSprite.Get(), sprite);
        // The change of the rectangle's size is what fits the sprite.
        rect->SetSizeDelta(c.rect);
        EXPECT_EQ(sprite->dimensions(), c.dimensions);
    }
}

TEST_F(SlicedScalerTest, ItFollowsItsRectangleWhenTheParentResizes) {
    engine::GameObject* parent = engine::GameObject::Create("Frame");
    auto* frame = parent->AddComponent<engine::RectTransform>();
    frame->SetSizeDelta({300.0f, 120.0f});
    engine::GameObject* object = engine::GameObject::Create("Panel");
    auto* rect = object->AddComponent<engine::RectTransform>();
    object->transform().SetParent(&parent->transform(), false);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With the anchors on the parent's corners, a size delta of zero makes the rectangle exactly
    // as large as the frame.
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* sprite = object->AddComponent<engine::SlicedSprite>();
    sprite->SetScale({2.0f, 2.0f, 1.0f});
    object->AddComponent<SlicedScaler>()->Reset();
    // Only the parent changes here, so 500 / 2 = 250 and 90 / 2 = 45 must come from the resize
    // passed down to the child.
    frame->SetSizeDelta({500.0f, 90.0f});
    EXPECT_EQ(sprite->dimensions(), Vector2(250.0f, 45.0f));
}

TEST_F(SlicedScalerTest, WithoutItsSpriteOrRectangleItDoesNothing) {
    engine::GameObject* object = engine::GameObject::Create("Panel");
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* scaler = object->AddComponent<SlicedScaler>();
    scaler->Reset();
    EXPECT_FALSE(scaler->slicedSprite);
    EXPECT_NO_THROW(rect->SetSizeDelta({300.0f, 120.0f}));

    // A sprite elsewhere with the rectangle unset keeps its dimensions.
    auto* sprite = engine::GameObject::Create("Other")->AddComponent<engine::SlicedSprite>();
    const Vector2 before = sprite->dimensions();
    scaler->slicedSprite = sprite;
    scaler->rectTransform = nullptr;
    // Called directly, because with the reference unset no resize is needed to reach the case.
    EXPECT_NO_THROW(scaler->OnRectTransformDimensionsChange());
    EXPECT_EQ(sprite->dimensions(), before);
}

}  // namespace
}  // namespace orvo
