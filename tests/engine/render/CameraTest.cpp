/*
 * Checks the camera's conversions between world, screen and viewport space, and the list of
 * enabled cameras. The conversions run in both directions, first against points worked out by
 * hand, then as round trips under a rotation, a partial viewport and a target texture. Each camera
 * is a component of its own game object, so moving, deactivating or destroying the object acts on
 * the camera.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "support/EngineTest.h"
#include "support/VectorExpect.h"

namespace engine {
namespace {

// The conversions need no device: these run on the null one at the headless 1280x720.
class CameraTest : public EngineTest {
  protected:
    void SetUp() override { Screen::Reset(); }
    Camera* MakeCamera(Vector3 position, float size) {
        GameObject* object = GameObject::Create("Camera");
        object->transform().SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return camera;
    }
};

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    Camera* camera = MakeCamera({100.0f, 50.0f, -10.0f}, 360.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // Size 360 is half the view's height and the screen is 720 high, so one unit is one pixel. The
    // point (-540, -310) lies 640 left of and 360 below the camera, which gives pixel (0, 0).
    // Screen z is the distance in front of the camera: 5 - (-10) = 15.
    const Case cases[] = {
        {{100.0f, 50.0f, 0.0f}, {640.0f, 360.0f, 10.0f}},
        {{-540.0f, -310.0f, 5.0f}, {0.0f, 0.0f, 15.0f}},
        {{740.0f, 410.0f, -10.0f}, {1280.0f, 720.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    }
    ExpectNear(camera->WorldToViewportPoint({740.0f, 50.0f, 0.0f}), {1.0f, 0.5f, 10.0f}, 1e-5f);
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 10.0f}), {100.0f, 50.0f, 0.0f}, 1e-3f);
}

TEST_F(CameraTest, ConversionsRoundTripThroughRotationViewportAndTargetTexture) {
    Camera* camera = MakeCamera({-30.0f, 12.0f, -50.0f}, 450.0f);
    camera->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    camera->SetRect({0.25f, 0.1f, 0.5f, 0.8f});
    // The screen pass comes first, because the texture stays set on the camera once assigned.
    for (const bool toTexture : {false, true}) {
        if (toTexture) camera->SetTargetTexture(std::make_shared<RenderTexture>(667, 375, 1));
        const Rect pixels = camera->pixelRect();
        // Half of 667 is 333.5, so the pixel rectangle must not be rounded to whole pixels.
        EXPECT_FLOAT_EQ(pixels.width, camera->targetWidth() * 0.5f);
        for (const Vector3 world :
             {Vector3{0, 0, 0}, Vector3{250, -130, 7}, Vector3{-400, 300, -20}}) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-2f);
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
        }
        // The viewport's centre is the camera's position whatever the rectangle.
        ExpectNear(camera->WorldToScreenPoint({-30.0f, 12.0f, 0.0f}),
                   {pixels.center().x, pixels.center().y, 50.0f}, 1e-2f);
    }
}

TEST_F(CameraTest, EnabledCamerasAreListedInCreationOrder) {
    Camera* a = MakeCamera({}, 1.0f);
    Camera* b = MakeCamera({}, 1.0f);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b}));
    // Enabled last, a still comes first: the list keeps the order of creation, not of enabling.
    a->SetEnabled(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, b}));
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
    Object::Destroy(&a->gameObject());
    StepFrames(1);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace engine
