/*
 * Checks scene roots on their own, without running any request through the director. Adding a root
 * component is enough to bind its canvas to a camera of the host, and messages sent to its object
 * set the hidden flag.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/content/SceneTestFixture.h"

namespace content {
namespace {

class SceneRootTest : public SceneTest {
  protected:
    // The canvas goes onto the object before the root, because the root's canvas reference is read
    // as soon as the root is added, with no frame in between.
    template <class Root>
    engine::Canvas* CanvasOf() {
        engine::GameObject* object = engine::GameObject::Create("Root");
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Canvas>();
        return object->AddComponent<Root>()->canvas.Get();
    }
};

TEST_F(SceneRootTest, RootsBindTheirCanvasToTheHostsCameraAtTheirPlaneDistance) {
    struct Case {
        engine::Canvas* canvas;
        engine::Camera* camera;
        float planeDistance;
    };
    const Case cases[] = {
        {CanvasOf<orvo::ScreenRoot>(), game_->screenCamera.Get(), 0.0f},
        {CanvasOf<orvo::OffsetScreenRoot>(), game_->screenCamera.Get(), -30.0f},
        {CanvasOf<SampleDialog>(), game_->dialogCamera.Get(), -15.0f},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.canvas, nullptr);
        ASSERT_NE(c.camera, nullptr);
        EXPECT_EQ(c.canvas->worldCamera.Get(), c.camera);
        EXPECT_FLOAT_EQ(c.canvas->planeDistance, c.planeDistance);
    }
}

TEST_F(SceneRootTest, AnimationEventsReportTheEndsOfShowAndHide) {
    engine::GameObject* object = engine::GameObject::Create("Root");
    auto* root = object->AddComponent<orvo::ScreenRoot>();
    // Hidden is sent first, so that the false after OnShown must come from that message and not
    // from the starting value.
    object->SendMessage("OnHidden");
    EXPECT_TRUE(root->hidden);
    object->SendMessage("OnShown");
    EXPECT_FALSE(root->hidden);
    EXPECT_FALSE(root->PlayState("Show"));  // no animator
}

}  // namespace
}  // namespace content
