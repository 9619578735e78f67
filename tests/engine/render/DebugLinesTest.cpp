#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRuntime.h"
#include "support/GlRenderTest.h"

namespace engine {
namespace {

const Color32 kCyan{0, 255, 255, 255};
const Color32 kMagenta{255, 0, 255, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kBlack{0, 0, 0, 255};

// One world unit per pixel with world (0, 0) at the window's centre: a line at x or y = n + 0.5
// runs through the centres of one column or row of pixels.
class DebugLinesTest : public GlRenderTest {
  protected:
    void SetUp() override {
        GlRenderTest::SetUp();
        if (IsSkipped()) return;
        DebugLines::Clear();
        GameObject* object = GameObject::Create("Camera");
        object->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(kHeight / 2.0f);
        camera->SetBackgroundColor(Color::black);
    }
    // Return the pixel whose centre is the world point (x + 0.5, y + 0.5).
    Color32 At(int worldX, int worldY) { return Pixel(worldX + kWidth / 2, worldY + kHeight / 2); }

    Camera* camera = nullptr;
};

TEST_F(DebugLinesTest, ALineShowsInItsColourOverEverythingForOneFrame) {
    GameObject* object = GameObject::Create("Sprite");
    object->transform().SetPosition({0.0f, 60.0f, 0.0f});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetSprite(nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, {40.0f, 40.0f});
    sprite->SetColor(Color::red);
    // The magenta line is farther from the camera than the sprite and still over it.
    DebugLines::Draw({-100.5f, 0.5f, 0.0f}, {100.5f, 0.5f, 0.0f}, Color::cyan);
    DebugLines::Draw({0.5f, 30.5f, 5.0f}, {0.5f, 90.5f, 5.0f}, Color::magenta);
    Frame();

    for (int x : {-90, -1, 0, 45, 90})
        EXPECT_TRUE(SameColour(At(x, 0), kCyan)) << x;
    EXPECT_TRUE(SameColour(At(0, 2), kBlack));
    EXPECT_TRUE(SameColour(At(-110, 0), kBlack)) << "past the line's end";
    EXPECT_TRUE(SameColour(At(0, 60), kMagenta)) << "the line over the sprite";
    EXPECT_TRUE(SameColour(At(5, 60), kRed));
    EXPECT_TRUE(DebugLines::Lines().empty());

    Frame();  // nothing drawn again: the lines are gone
    EXPECT_TRUE(SameColour(At(0, 0), kBlack));
    EXPECT_TRUE(SameColour(At(0, 60), kRed));
}

TEST_F(DebugLinesTest, EveryCameraDrawsTheFramesLinesInItsOwnView) {
    // A second camera on the right half of the window looks at a place 1000 units away.
    GameObject* object = GameObject::Create("Right");
    object->transform().SetPosition({1000.0f, 0.0f, -10.0f});
    auto* right = object->AddComponent<Camera>();
    right->SetOrthographicSize(kHeight / 2.0f);
    right->SetBackgroundColor(Color::black);
    right->SetDepth(1.0f);
    right->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    DebugLines::Draw({-150.5f, 20.5f, 0.0f}, {-100.5f, 20.5f, 0.0f}, Color::cyan);
    DebugLines::Draw({960.5f, -20.5f, 0.0f}, {1010.5f, -20.5f, 0.0f}, Color::magenta);
    Frame();

    EXPECT_TRUE(SameColour(At(-120, 20), kCyan));
    // The right camera shows x from 920 to 1080 in the right half, (1000, y) at pixel 240.
    EXPECT_TRUE(SameColour(Pixel(240 - 20, kHeight / 2 - 21), kMagenta));
    EXPECT_TRUE(SameColour(Pixel(240 + 20, kHeight / 2 - 21), kBlack)) << "past its end";
}

TEST(DebugLinesHeadlessTest, LinesAreForgottenAfterEachFrameAndBounded) {
    DebugLines::Clear();
    {
        HeadlessRuntime engine;  // drawing on the null device
        RenderDriver driver(engine.runtime());
        GameObject::Create("Camera")->AddComponent<Camera>();
        DebugLines::Draw(Vector3::zero, Vector3::one, Color::cyan);
        ASSERT_EQ(DebugLines::Lines().size(), 1u);
        EXPECT_EQ(DebugLines::Lines()[0].color, Color32(Color::cyan));
        engine.StepFrames(1);
        EXPECT_TRUE(DebugLines::Lines().empty());

        // Where nothing renders them, drawing in a loop stops at the bound.
        for (std::size_t i = 0; i < DebugLines::MaxLines + 10; ++i)
            DebugLines::Draw(Vector3::zero, Vector3::one, Color::cyan);
        EXPECT_EQ(DebugLines::Lines().size(), DebugLines::MaxLines);
        DebugLines::Clear();
    }
}

}  // namespace
}  // namespace engine
