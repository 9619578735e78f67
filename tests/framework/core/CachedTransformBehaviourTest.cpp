/*
 * Checks how a behaviour that caches its object's transform copes when that transform is replaced
 * by a RectTransform. The replacement may come from the behaviour's own RectTransform() or from
 * someone adding the component directly, and the cached pointer has to follow in both cases.
 */
#include "framework/core/CachedTransformBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

class Widget : public CachedTransformBehaviour {};

using CachedTransformBehaviourTest = engine::EngineTest;

TEST_F(CachedTransformBehaviourTest, RectTransformReplacesAPlainTransformOnce) {
    engine::GameObject* object = engine::GameObject::Create("widget");
    object->transform().SetLocalPosition({3, 4, 0});
    Widget* widget = object->AddComponent<Widget>();
    EXPECT_EQ(widget->Transform(), &object->transform());
    EXPECT_FALSE(widget->IsRectTransform());
    // This call is what swaps the component, so the plain transform must be checked before it. The
    // position set earlier has to carry over to the new one.
    engine::RectTransform* rect = widget->RectTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(&object->transform(), rect);
    EXPECT_EQ(rect->localPosition(), engine::Vector3(3, 4, 0));
    EXPECT_TRUE(widget->IsRectTransform());
    EXPECT_EQ(widget->RectTransform(), rect);
    EXPECT_EQ(widget->Transform(), rect);
    // The RectTransform takes the old transform's place, so the object still has one Transform and
    // not two.
    EXPECT_EQ(object->GetComponents<engine::Transform>().size(), 1u);
}

TEST_F(CachedTransformBehaviourTest, AnObjectThatAlreadyHasARectTransformKeepsIt) {
    engine::GameObject* object = engine::GameObject::Create("panel");
    auto* rect = object->AddComponent<engine::RectTransform>();
    Widget* widget = object->AddComponent<Widget>();
    EXPECT_TRUE(widget->IsRectTransform());
    EXPECT_EQ(widget->RectTransform(), rect);
}

TEST_F(CachedTransformBehaviourTest, AReplacedTransformIsLookedUpAgain) {
    engine::GameObject* object = engine::GameObject::Create("widget");
    Widget* widget = object->AddComponent<Widget>();
    // Fills the cache with the plain transform first; without this call the later look-up would
    // have nothing stale to replace.
    EXPECT_EQ(widget->Transform(), &object->transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    EXPECT_EQ(widget->Transform(), rect);
}

}  // namespace
}  // namespace orvo
