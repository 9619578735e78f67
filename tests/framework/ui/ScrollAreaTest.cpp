#include "framework/ui/ScrollArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/gesture/GestureDriver.h"
#include "engine/gesture/ScreenTransformGesture.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/render/Camera.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Game.h"
#include "tests/support/HostScope.h"
#include "tests/support/InputEngineTest.h"

namespace orvo {
namespace {

using engine::Vector2;

// The viewport's centre on the 1280x720 screen, where the host's screen camera shows one
// world unit per pixel.
constexpr Vector2 kCentre{640.0f, 360.0f};

// A scroll area on a 400x300 viewport whose zone is 600x500, so each limit is 100 from the
// centre, driven by scripted touches through the gestures, under a host whose screen camera
// looks at the viewport.
class ScrollAreaTest : public engine::InputEngineTest {
  protected:
    ScrollAreaTest()
        : physics2d_(runtime()), gestures_(runtime()), host_([] {
              engine::Resources::RegisterPrefab(
                  std::string(Game::HostPrefabPath), [](engine::GameObject& root) {
                      Game* host = root.AddComponent<Game>();
                      engine::GameObject* eye = engine::GameObject::Create("Screen Camera");
                      eye->transform().SetParent(&root.transform(), false);
                      eye->transform().SetPosition({kCentre.x, kCentre.y, -10.0f});
                      auto* camera = eye->AddComponent<engine::Camera>();
                      camera->SetOrthographicSize(360.0f);
                      host->screenCamera = camera;
                  });
          }) {
        Game::Instance();
    }

    // A started area with the given axes; the panel's collider covers the whole screen.
    ScrollArea* MakeArea(std::uint8_t axes = ScrollArea::Horizontal | ScrollArea::Vertical) {
        if (viewport_ != nullptr) engine::Object::DestroyImmediate(viewport_);
        viewport_ = engine::GameObject::Create("Viewport");
        viewport_->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
        viewport_->transform().SetPosition({kCentre.x, kCentre.y, 0.0f});
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        panel->AddComponent<engine::RectTransform>();
        panel->transform().SetParent(&viewport_->transform(), false);
        panel->AddComponent<engine::ScreenTransformGesture>();
        panel->AddComponent<engine::BoxCollider2D>()->SetSize({4000.0f, 4000.0f});
        ScrollArea* area = panel->AddComponent<ScrollArea>();
        area->axes = axes;
        area->scrollZone = {0.0f, 0.0f, 600.0f, 500.0f};
        StepFrames(1);
        return area;
    }
    Vector2 Panel(const ScrollArea& area) const { return area.transform().localPosition(); }

    void Down(Vector2 at) {
        finger_ = at;
        TouchDown(0, at);
        StepFrames(1);
    }
    // Move the finger by the step, one frame per step.
    void Move(Vector2 step, int times = 1) {
        for (int i = 0; i < times; ++i) {
            finger_ = finger_ + step;
            TouchMove(0, finger_);
            StepFrames(1);
        }
    }
    void Up() {
        TouchUp(0, finger_);
        StepFrames(1);
    }
    // Per-frame moves of the panel over the next frames.
    std::vector<Vector2> Steps(const ScrollArea& area, int frames) {
        std::vector<Vector2> steps;
        Vector2 before = Panel(area);
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            const Vector2 now = Panel(area);
            steps.push_back(now - before);
            before = now;
        }
        return steps;
    }

    Vector2 finger_;

  private:
    engine::Physics2DDriver physics2d_;
    engine::GestureDriver gestures_;
    testing::HostScope host_;
    engine::GameObject* viewport_ = nullptr;
};

TEST_F(ScrollAreaTest, AwakeStretchesThePanelOverItsViewport) {
    ScrollArea* area = MakeArea();
    auto& rect = dynamic_cast<engine::RectTransform&>(area->transform());
    EXPECT_EQ(rect.anchorMin(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect.anchorMax(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(rect.pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(area->ViewSize(), Vector2(400.0f, 300.0f));
    EXPECT_EQ(area->GetComponent<engine::ScreenTransformGesture>()->transformTypes(),
              engine::TransformTypes::Translation);
}

TEST_F(ScrollAreaTest, ThePanelFollowsTheFingerOnlyAlongItsAxes) {
    struct Case {
        const char* what;
        std::uint8_t axes;
        Vector2 followed;  // per unit of finger move
    };
    const Case cases[] = {
        {"both axes", ScrollArea::Horizontal | ScrollArea::Vertical, {1.0f, 1.0f}},
        {"vertical only", ScrollArea::Vertical, {0.0f, 1.0f}},
        {"horizontal only", ScrollArea::Horizontal, {1.0f, 0.0f}},
        {"no axis", 0, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollArea* area = MakeArea(c.axes);
        Down(kCentre);
        const Vector2 step{12.0f, -9.0f};
        for (int i = 1; i <= 5; ++i) {
            Move(step);
            const Vector2 moved = step * static_cast<float>(i);
            EXPECT_NEAR(Panel(*area).x, moved.x * c.followed.x, 1e-4f) << "move " << i;
            EXPECT_NEAR(Panel(*area).y, moved.y * c.followed.y, 1e-4f) << "move " << i;
        }
        // The glide after release keeps to the axes too.
        Up();
        const Vector2 released = Panel(*area);
        Steps(*area, 40);
        const Vector2 glided = Panel(*area) - released;
        EXPECT_EQ(glided.x != 0.0f, c.followed.x != 0.0f) << glided.x;
        EXPECT_EQ(glided.y != 0.0f, c.followed.y != 0.0f) << glided.y;
    }
}

// Without a visible zone the panel stops on the limit; the drag outwards is absorbed, so the
// way back starts at once. The zone's position shifts the limits.
TEST_F(ScrollAreaTest, WithoutAnOutOfBoundsZoneThePanelStopsOnTheLimitAndComesBackAtOnce) {
    struct Case {
        const char* what;
        Vector2 step;  // 15 of them, then 2 back
        Vector2 limit;
    };
    // Zone at (20, -10): horizontal limits 80 and -120, vertical 110 and -90.
    const Case cases[] = {
        {"up", {0.0f, 20.0f}, {0.0f, 110.0f}},
        {"down", {0.0f, -20.0f}, {0.0f, -90.0f}},
        {"right", {20.0f, 0.0f}, {80.0f, 0.0f}},
        {"left", {-20.0f, 0.0f}, {-120.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollArea* area = MakeArea();
        area->scrollZone = {20.0f, -10.0f, 600.0f, 500.0f};
        Down(kCentre);
        Move(c.step, 15);
        EXPECT_EQ(Panel(*area), c.limit);
        Move(c.step * -1.0f, 2);
        EXPECT_NEAR(Panel(*area).x, c.limit.x - c.step.x * 2.0f, 1e-4f);
        EXPECT_NEAR(Panel(*area).y, c.limit.y - c.step.y * 2.0f, 1e-4f);
        Up();
    }
}

TEST_F(ScrollAreaTest, PastALimitTheDragIsResistedUpToTheVisibleZone) {
    struct Case {
        float power;
        float past;   // how far the finger is past the limit (negative: the lower one)
        float shown;  // how far the panel is past it
    };
    const float quarter = std::sin(std::numbers::pi_v<float> / 4.0f);
    const Case cases[] = {
        {3.0f, 0.0f, 0.0f},
        {3.0f, 30.0f, 40.0f * std::sin(std::numbers::pi_v<float> / 8.0f)},
        {3.0f, 60.0f, 40.0f * quarter},
        {3.0f, -60.0f, -40.0f * quarter},
        {3.0f, 120.0f, 40.0f},
        {3.0f, 200.0f, 40.0f},
        {3.0f, -200.0f, -40.0f},
        {1.0f, 20.0f, 40.0f * quarter},
        {1.0f, 90.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "power " << c.power << ", " << c.past << " past");
        ScrollArea* area = MakeArea(ScrollArea::Vertical);
        area->outOfBoundsZone = 40.0f;
        area->SetResistancePower(c.power);
        Down(kCentre);
        // Outwards in steps of at most 10.
        const float sign = c.past < 0.0f ? -1.0f : 1.0f;
        const float total = 100.0f + std::abs(c.past);
        const int steps = static_cast<int>(std::ceil(total / 10.0f));
        Move({0.0f, sign * total / static_cast<float>(steps)}, steps);
        EXPECT_NEAR(Panel(*area).y, sign * 100.0f + c.shown, 1e-3f);
        Up();
    }
}

TEST_F(ScrollAreaTest, TheResistancePowerIsKeptBetweenOneAndTen) {
    ScrollArea* area = MakeArea();
    EXPECT_EQ(area->ResistancePower(), 3.0f);
    const std::pair<float, float> cases[] = {{0.5f, 1.0f}, {5.0f, 5.0f}, {25.0f, 10.0f}};
    for (const auto& [set, kept] : cases) {
        area->SetResistancePower(set);
        EXPECT_EQ(area->ResistancePower(), kept) << set;
    }
}

TEST_F(ScrollAreaTest, AReleaseGlidesWithAShrinkingStepUntilTheInertiaTimeThenStops) {
    ScrollArea* area = MakeArea();
    area->scrollZone = {0.0f, 0.0f, 600.0f, 2000.0f};
    Down(kCentre);
    Move({0.0f, 10.0f}, 4);
    TouchUp(0, finger_);
    const std::vector<Vector2> steps = Steps(*area, 60);
    EXPECT_NEAR(steps[0].y, 10.0f, 1e-4f) << "the glide starts with the drag's last step";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].x, 0.0f);
        if (i < 8) {
            EXPECT_GT(steps[i].y, 0.0f) << "frame " << i;
        }
        if (i > 0) {
            EXPECT_LE(steps[i].y, steps[i - 1].y + 1e-4f) << "frame " << i;
        }
    }
    // Frames of 0.02 s: the step is gone once the glide time reaches 0.5 s.
    for (std::size_t i = 26; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].y, 0.0f) << "frame " << i;

    // A drag after the glide starts from where it stopped.
    const float rest = Panel(*area).y;
    Down(kCentre);
    Move({0.0f, -10.0f}, 2);
    EXPECT_NEAR(Panel(*area).y, rest - 20.0f, 1e-4f);
}

TEST_F(ScrollAreaTest, AGlideOverALimitRaisesTheEdgeOnceAndSettlesOverTheBounce) {
    struct Case {
        const char* what;
        Vector2 step;  // 8 of them from the centre, 20 short of the limit
        int edge;
    };
    const Case cases[] = {
        {"upper vertical", {0.0f, 10.0f}, ScrollArea::UpperVertical},
        {"lower vertical", {0.0f, -10.0f}, ScrollArea::LowerVertical},
        {"upper horizontal", {10.0f, 0.0f}, ScrollArea::UpperHorizontal},
        {"lower horizontal", {-10.0f, 0.0f}, ScrollArea::LowerHorizontal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollArea* area = MakeArea();
        area->outOfBoundsZone = 40.0f;
        std::vector<int> edges;
        area->EdgeReached.Add([&edges, area](ScrollArea& sender, int edge) {
            EXPECT_EQ(&sender, area);
            edges.push_back(edge);
        });
        const engine::EventToken removed =
            area->EdgeReached.Add([](ScrollArea&, int) { ADD_FAILURE() << "removed handler"; });
        ASSERT_TRUE(area->EdgeReached.Remove(removed));

        Down(kCentre);
        Move(c.step, 8);
        TouchUp(0, finger_);
        std::vector<float> along;  // the panel's coordinate on the case's axis
        int bounceFrame = -1;
        const bool vertical = c.step.x == 0.0f;
        for (int frame = 0; frame < 80; ++frame) {
            StepFrames(1);
            const Vector2 at = Panel(*area);
            along.push_back(vertical ? at.y : at.x);
            EXPECT_EQ(vertical ? at.x : at.y, 0.0f) << "the other axis stays";
            if (bounceFrame < 0 && !edges.empty()) bounceFrame = frame;
        }
        ASSERT_EQ(edges, std::vector<int>{c.edge});
        const float sign = c.step.x + c.step.y > 0.0f ? 1.0f : -1.0f;
        const float before = along[static_cast<std::size_t>(bounceFrame) - 1];
        const float settled = along.back();
        // It comes back inside the limit, behind where it was before it crossed.
        EXPECT_LT(sign * settled, 100.0f);
        EXPECT_LT(sign * settled, sign * before);
        // Monotonically over the bounce's 0.5 s, then it stays.
        for (std::size_t i = static_cast<std::size_t>(bounceFrame) + 1; i < along.size(); ++i)
            EXPECT_LE(sign * along[i], sign * along[i - 1] + 1e-4f) << "frame " << i;
        EXPECT_GT(std::abs(along[static_cast<std::size_t>(bounceFrame) + 20] - settled), 0.0f);
        EXPECT_EQ(along[static_cast<std::size_t>(bounceFrame) + 27], settled);
    }
}

// With no zone to show, a glide into a limit has no overshoot to bounce back from.
TEST_F(ScrollAreaTest, AGlideIntoALimitWithoutAZoneStopsOnItWithoutAnEdgeEvent) {
    ScrollArea* area = MakeArea();
    int edges = 0;
    area->EdgeReached.Add([&edges](ScrollArea&, int) { ++edges; });
    Down(kCentre);
    Move({0.0f, 10.0f}, 8);
    Up();
    Steps(*area, 60);
    EXPECT_EQ(Panel(*area).y, 100.0f);
    EXPECT_EQ(edges, 0);
}

TEST_F(ScrollAreaTest, WithoutAnInertiaTimeThePanelDoesNotGlideButStillBouncesBack) {
    for (const float inertia : {0.0f, -1.0f}) {
        SCOPED_TRACE(inertia);
        ScrollArea* area = MakeArea();
        area->inertiaTime = inertia;
        Down(kCentre);
        Move({0.0f, 10.0f}, 4);
        Up();
        const Vector2 released = Panel(*area);
        EXPECT_NEAR(released.y, 40.0f, 1e-3f);
        for (const Vector2 step : Steps(*area, 30))
            EXPECT_EQ(step, Vector2(0.0f, 0.0f));
        EXPECT_TRUE(std::isfinite(Panel(*area).y));

        // Released 30 into the visible zone past the upper limit (100), it comes back.
        area->outOfBoundsZone = 40.0f;
        std::vector<int> edges;
        area->EdgeReached.Add([&edges](ScrollArea&, int edge) { edges.push_back(edge); });
        Down(kCentre);
        Move({0.0f, 10.0f}, 16);
        const float shown = Panel(*area).y;
        ASSERT_GT(shown, 100.0f);
        Up();
        Steps(*area, 40);
        EXPECT_EQ(edges, std::vector<int>{ScrollArea::UpperVertical});
        EXPECT_LE(Panel(*area).y, 100.0f);
        EXPECT_TRUE(std::isfinite(Panel(*area).y));
    }
}

// The second touch lands 100 below where the first drag ended: a quick release must glide with
// the second drag's own step, not with the jump between the two.
TEST_F(ScrollAreaTest, AQuickReleaseAfterANewTouchGlidesWithThatDragsStep) {
    ScrollArea* area = MakeArea(ScrollArea::Vertical);
    area->scrollZone = {0.0f, 0.0f, 400.0f, 2000.0f};
    Down(kCentre);
    Move({0.0f, 20.0f}, 3);
    Up();
    Steps(*area, 60);
    const float rest = Panel(*area).y;

    Down(kCentre + Vector2(0.0f, -40.0f));
    Move({0.0f, 6.0f});
    EXPECT_NEAR(Panel(*area).y, rest + 6.0f, 1e-4f);
    TouchUp(0, finger_);
    const std::vector<Vector2> steps = Steps(*area, 60);
    EXPECT_NEAR(steps[0].y, 6.0f, 1e-4f);
    EXPECT_GT(Panel(*area).y, rest + 6.0f);
    EXPECT_LT(Panel(*area).y, rest + 6.0f * 27.0f);
}

TEST_F(ScrollAreaTest, AwakeWithoutTheGestureOrTheRectTransformRaisesNullReference) {
    struct Case {
        const char* what;
        bool gesture;
        bool rect;
    };
    for (const Case& c :
         {Case{"no gesture", false, true}, Case{"no rect transform", true, false}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = engine::GameObject::Create("Panel");
        if (c.rect) object->AddComponent<engine::RectTransform>();
        if (c.gesture) object->AddComponent<engine::ScreenTransformGesture>();
        engine::LogCapture log;
        ScrollArea* area = object->AddComponent<ScrollArea>();
        EXPECT_EQ(log.Count(engine::LogType::Exception, "NullReferenceException"), 1);
        EXPECT_THROW(area->Awake(), engine::NullReferenceException);
    }
}

}  // namespace
}  // namespace orvo
