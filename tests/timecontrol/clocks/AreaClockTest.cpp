/*
 * Checks how 2D and 3D area clocks change the time scale of timelines inside them. Some tests send
 * a moving body through a trigger collider and step frames until it has entered or left; others
 * call Capture, Release, PointTimeScale or TimeScaleFor directly, which needs no contact and gives
 * exact distances to check. The helpers fix the geometry the thresholds rest on: areas span -100
 * to 100 on x, and movers start at -300 with a half width of 10. A mover therefore touches the
 * area from x = -110 to x = 110.
 */
#include "timecontrol/clocks/AreaClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/DebugLines.h"
#include "engine/util/Debug.h"
#include "tests/timecontrol/physics/PhysicsTestBase.h"
#include "timecontrol/clocks/AreaClock2D.h"
#include "timecontrol/clocks/AreaClock3D.h"
#include "timecontrol/physics/Rigidbody2DTimeline.h"
#include "timecontrol/physics/RigidbodyTimeline.h"

namespace timecontrol {
namespace {

using engine::Vector2;
using engine::Vector3;

class AreaClockTest : public PhysicsTimeControlTest {
  protected:
    // An area around the origin, 200 units wide, with its trigger collider.
    AreaClock2D* MakeArea2D(float scale, ClockBlend blend = ClockBlend::Multiplicative) {
        engine::GameObject* object = engine::GameObject::Create("area2d");
        auto* box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize({200.0f, 200.0f});
        box->SetIsTrigger(true);
        // The collider is added first because an area clock added to an object without one logs an
        // exception, as MisuseIsReported checks.
        auto* area = object->AddComponent<AreaClock2D>();
        area->SetLocalTimeScale(scale);
        area->SetInnerBlend(blend);
        return area;
    }
    // Leaves the blend at its default, which the tests using it rely on to be multiplicative: an
    // area of 0.5 must turn a mover's scale of 1 into 0.5.
    AreaClock3D* MakeArea3D(float scale) {
        engine::GameObject* object = engine::GameObject::Create("area3d");
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({200.0f, 200.0f, 200.0f});
        box->SetIsTrigger(true);
        auto* area = object->AddComponent<AreaClock3D>();
        area->SetLocalTimeScale(scale);
        return area;
    }
    // A timeline on an object at x = -300 heading right at 400 units/s (timeline units), with
    // a second, trailing collider when asked.
    Timeline* MakeMover2D(bool trailing = false) {
        engine::GameObject* object = engine::GameObject::Create("mover2d");
        object->transform().SetPosition({-300.0f, 0.0f, 0.0f});
        auto* body = object->AddComponent<engine::Rigidbody2D>();
        // Without gravity the body stays on y = 0, so x alone tells where it is relative to the
        // area.
        body->SetGravityScale(0.0f);
        object->AddComponent<engine::BoxCollider2D>()->SetSize({20.0f, 20.0f});
        if (trailing) {
            auto* tail = object->AddComponent<engine::BoxCollider2D>();
            tail->SetSize({20.0f, 20.0f});
            // The tail covers x - 70 to x - 50, behind a front collider covering x - 10 to x + 10.
            // The front leaves the area at x = 110 and the tail only at x = 170, which leaves many
            // frames between the two exits.
            tail->SetOffset({-60.0f, 0.0f});
        }
        Timeline* timeline = StartTimeline(*object);
        // Set through the timeline's wrapper and not on the engine body, so the speed follows the
        // time scale: 400 units/s over a 0.02 s frame is 8 units at scale 1 and 4 at 0.5.
        timeline->GetRigidbody2D()->SetVelocity({400.0f, 0.0f});
        return timeline;
    }
    // Spheres of radius 10 reach as far along x as the 2D boxes do, so a test can use the same
    // thresholds for both worlds.
    Timeline* MakeMover3D(bool trailing = false) {
        engine::GameObject* object = engine::GameObject::Create("mover3d");
        object->transform().SetPosition({-300.0f, 0.0f, 0.0f});
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::SphereCollider>()->SetRadius(10.0f);
        if (trailing) {
            auto* tail = object->AddComponent<engine::SphereCollider>();
            tail->SetRadius(10.0f);
            tail->SetCenter({-60.0f, 0.0f, 0.0f});
        }
        Timeline* timeline = StartTimeline(*object);
        timeline->GetRigidbody()->SetVelocity({400.0f, 0.0f, 0.0f});
        return timeline;
    }
    // Step until the object's x passes the value; false when it never does.
    bool StepUntilPast(const Timeline& timeline, float x) {
        // The limit ends the loop for a body that an area has stopped. The position is read before
        // stepping, so a body already past x costs no frame; otherwise it may overshoot by up to
        // one frame's travel.
        for (int i = 0; i < 500; ++i) {
            if (timeline.transform().position().x > x) return true;
            StepFrames(1);
        }
        return false;
    }
};

TEST_F(AreaClockTest, AUniformAreaScalesTheTimelinesInsideByItsBlend) {
    struct Case {
        float areaScale;
        ClockBlend blend;
        float inside;
    };
    // The same area scale gives different results by blend: 1 x 0.5 = 0.5 when multiplied, 1 + 0.5
    // = 1.5 when added. These values are exact in binary, so the comparisons need no tolerance.
    for (const Case& c :
         {Case{0.5f, ClockBlend::Multiplicative, 0.5f}, Case{0.5f, ClockBlend::Additive, 1.5f}}) {
        AreaClock2D* area = MakeArea2D(c.areaScale, c.blend);
        Timeline* mover = MakeMover2D();
        // At -80 the mover spans -90 to -70 and is wholly inside; at 120 it spans 110 to 130 and
        // is wholly outside. The extra frames after each wait give the contact time to reach the
        // timeline's scale.
        ASSERT_TRUE(StepUntilPast(*mover, -80.0f));
        StepFrames(2);
        EXPECT_TRUE(area->IsCaptured(*mover));
        EXPECT_EQ(mover->GetTimeScale(), c.inside);
        ASSERT_TRUE(StepUntilPast(*mover, 120.0f));
        StepFrames(2);
        EXPECT_FALSE(area->IsCaptured(*mover));
        EXPECT_TRUE(mover->GetAreaClocks().empty());
        EXPECT_EQ(mover->GetTimeScale(), 1.0f);
        // Both cases use the same ground, so the first area and mover must be gone before the next
        // pair is made, or two areas would act on one mover.
        engine::Object::Destroy(&area->gameObject());
        engine::Object::Destroy(&mover->gameObject());
        StepFrames(1);
    }
}

TEST_F(AreaClockTest, AStoppingAreaHoldsABodyInsideIt) {
    AreaClock2D* area = MakeArea2D(0.0f);
    Timeline* mover = MakeMover2D();
    // At -110 the mover's front edge just reaches the area's edge at -100. The three frames let
    // the stop take hold before the position is recorded, as the later comparison is exact.
    ASSERT_TRUE(StepUntilPast(*mover, -110.0f));
    StepFrames(3);
    const float held = mover->transform().position().x;
    StepFrames(30);
    // Held kinematic inside the trigger, it stays captured and still.
    EXPECT_TRUE(area->IsCaptured(*mover));
    EXPECT_EQ(mover->GetTimeScale(), 0.0f);
    EXPECT_EQ(mover->transform().position().x, held);
}

TEST_F(AreaClockTest, AnObjectWithSeveralCollidersIsReleasedOnItsLastExit) {
    for (bool in3D : {false, true}) {
        Clock* area = nullptr;
        Timeline* mover = nullptr;
        if (in3D) {
            area = MakeArea3D(0.5f);
            mover = MakeMover3D(true);
        } else {
            area = MakeArea2D(0.5f);
            mover = MakeMover2D(true);
        }
        // IsCaptured is reached through the concrete class, so the cast must follow the same flag
        // that chose which area was made.
        const auto captured = [&] {
            return in3D ? static_cast<AreaClock3D*>(area)->IsCaptured(*mover)
                        : static_cast<AreaClock2D*>(area)->IsCaptured(*mover);
        };
        // The leading collider has left, the trailing one is still inside.
        ASSERT_TRUE(StepUntilPast(*mover, 115.0f));
        StepFrames(1);
        EXPECT_TRUE(captured()) << mover->name();
        EXPECT_EQ(mover->GetTimeScale(), 0.5f);
        // At 115 the tail still covers 45 to 65; at 185 it covers 115 to 135, so both colliders
        // are out.
        ASSERT_TRUE(StepUntilPast(*mover, 185.0f));
        StepFrames(2);
        EXPECT_FALSE(captured()) << mover->name();
        EXPECT_EQ(mover->GetTimeScale(), 1.0f);
        engine::Object::Destroy(&area->gameObject());
        engine::Object::Destroy(&mover->gameObject());
        StepFrames(1);
    }
}

TEST_F(AreaClockTest, ADisabledAreaReleasesLeavingObjectsButCapturesNoNewOnes) {
    AreaClock2D* area = MakeArea2D(0.5f);
    Timeline* first = MakeMover2D();
    ASSERT_TRUE(StepUntilPast(*first, -50.0f));
    EXPECT_TRUE(area->IsCaptured(*first));
    area->SetEnabled(false);
    Timeline* second = MakeMover2D();
    // While the second mover covers 250 units at 8 a frame, about 32 frames, the first covers
    // about 128 at half speed. That takes it from -50 to roughly 80, short of 110, so it must
    // still be captured below.
    ASSERT_TRUE(StepUntilPast(*second, -50.0f));
    EXPECT_FALSE(area->IsCaptured(*second));
    EXPECT_TRUE(area->IsCaptured(*first));
    EXPECT_EQ(first->GetTimeScale(), 0.5f);  // the last scale, still applied
    ASSERT_TRUE(StepUntilPast(*first, 150.0f));
    StepFrames(1);
    EXPECT_FALSE(area->IsCaptured(*first));
}

TEST_F(AreaClockTest, DestroyingTheAreaLeavesEveryCapturedTimeline) {
    AreaClock3D* area = MakeArea3D(0.5f);
    Timeline* mover = MakeMover3D();
    ASSERT_TRUE(StepUntilPast(*mover, -50.0f));
    StepFrames(1);
    EXPECT_EQ(mover->GetTimeScale(), 0.5f);
    // The mover is still near -50, deep inside the area, so it cannot have been released by
    // leaving; only the destruction can clear its list.
    engine::Object::Destroy(&area->gameObject());
    StepFrames(2);
    EXPECT_TRUE(mover->GetAreaClocks().empty());
    EXPECT_EQ(mover->GetTimeScale(), 1.0f);
}

TEST_F(AreaClockTest, CenterFalloffRunsFromTheAreasScaleToNeutralAtTheEdge) {
    engine::GameObject* circleObject = engine::GameObject::Create("circle");
    // The uneven scale shows that the largest axis sets a round collider's radius: 2 x 3 = 6 in
    // every direction. A point 3 units away is thus halfway to the edge along y as well as along
    // x.
    circleObject->transform().SetLocalScale({3.0f, 1.0f, 1.0f});
    auto* circle = circleObject->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(2.0f);
    circle->SetIsTrigger(true);
    auto* circleArea = circleObject->AddComponent<AreaClock2D>();

    engine::GameObject* boxObject = engine::GameObject::Create("box");
    boxObject->transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto* box = boxObject->AddComponent<engine::BoxCollider2D>();
    box->SetSize({8.0f, 8.0f});
    box->SetIsTrigger(true);
    auto* boxArea = boxObject->AddComponent<AreaClock2D>();

    engine::GameObject* sphereObject = engine::GameObject::Create("sphere");
    sphereObject->transform().SetLocalScale({3.0f, 1.0f, 1.0f});
    sphereObject->AddComponent<engine::SphereCollider>()->SetRadius(2.0f);
    auto* sphereArea = sphereObject->AddComponent<AreaClock3D>();

    // The cube shares its centre with the sphere, which reaches 6. Its rows hold only when the
    // edge found is the cube's own at 4, where a distance of 2 is halfway.
    engine::GameObject* cubeObject = engine::GameObject::Create("cube");
    cubeObject->AddComponent<engine::BoxCollider>()->SetSize({8.0f, 8.0f, 8.0f});
    auto* cubeArea = cubeObject->AddComponent<AreaClock3D>();
    StepFrames(1);

    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    struct Case {
        Clock* area;
        float scale;
        ClockBlend blend;
        Vector3 point;
        float expected;
    };
    // A point 3 units from the centre of a box with half size 4 lies at 0.75 of the way. The curve
    // gives the weight of the area's scale there, and the rest goes to 1, the neutral value for
    // multiplying. Adding has 0 as neutral, so the additive row expects halfway from 2 to 0, which
    // is 1.
    const float fromBox = engine::Mathf::Lerp(1.0f, 0.0f, curve.Evaluate(0.75f));
    const Case cases[] = {
        {circleArea, 0.0f, ClockBlend::Multiplicative, {0.0f, 0.0f, 0.0f}, 0.0f},
        {circleArea, 0.0f, ClockBlend::Multiplicative, {3.0f, 0.0f, 0.0f}, 0.5f},
        {circleArea, 0.0f, ClockBlend::Multiplicative, {6.0f, 0.0f, 0.0f}, 1.0f},
        {circleArea, 2.0f, ClockBlend::Additive, {0.0f, 3.0f, 0.0f}, 1.0f},
        {boxArea, 0.0f, ClockBlend::Multiplicative, {102.0f, 0.0f, 0.0f}, 0.5f},
        {boxArea, 0.0f, ClockBlend::Multiplicative, {100.0f, 3.0f, 0.0f}, fromBox},
        {sphereArea, 0.0f, ClockBlend::Multiplicative, {0.0f, 0.0f, 3.0f}, 0.5f},
        {cubeArea, 0.0f, ClockBlend::Multiplicative, {0.0f, 0.0f, -2.0f}, 0.5f},
        {cubeArea, 0.0f, ClockBlend::Multiplicative, {0.0f, 3.0f, 0.0f}, fromBox},
    };
    for (const Case& c : cases) {
        c.area->SetLocalTimeScale(c.scale);
        // Brings the new local scale into effect at once, since no frame is stepped between the
        // rows.
        c.area->ComputeTimeScale();
        if (auto* area2D = dynamic_cast<AreaClock2D*>(c.area)) {
            area2D->SetInnerBlend(c.blend);
            EXPECT_NEAR(area2D->PointTimeScale(c.point), c.expected, 1e-4f) << c.area->name();
        } else {
            auto* area3D = static_cast<AreaClock3D*>(c.area);
            area3D->SetInnerBlend(c.blend);
            EXPECT_NEAR(area3D->PointTimeScale(c.point), c.expected, 1e-4f) << c.area->name();
        }
    }

    // Without a hit on the area's collider the area applies its scale, with a warning.
    engine::LogCapture log;
    // Keeps the edge query from hitting the box's own trigger. Had the edge been found, the
    // halfway point would give 0.625, midway between 0.25 and 1, so 0.25 proves the fallback.
    engine::Physics2D::SetQueriesHitTriggers(false);
    boxArea->SetLocalTimeScale(0.25f);
    boxArea->ComputeTimeScale();
    EXPECT_EQ(boxArea->PointTimeScale({102.0f, 0.0f, 0.0f}), 0.25f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "edge"), 1);
    // The setting is static and would outlast this test. The EXPECT checks above do not return on
    // failure, so a failed one still lets this line run.
    engine::Physics2D::SetQueriesHitTriggers(true);
}

TEST_F(AreaClockTest, EntryFalloffFadesInOverTheDistanceFromTheFirstEntry) {
    AreaClock2D* area = MakeArea2D(0.0f);
    area->SetMode(AreaClockMode::EntryFalloff);
    area->SetFadeDistance(2.0f);
    StepFrames(1);
    engine::GameObject* object = engine::GameObject::Create("walker");
    Timeline* walker = StartTimeline(*object);
    const auto placeAt = [&](float x) { object->transform().SetPosition({x, 0.0f, 0.0f}); };
    // The walker has no collider, so it is captured by hand with a chosen entry point. With a fade
    // distance of 2, x = 11 is halfway from 1 to the area's 0, and from x = 12 on the scale stays
    // at 0.
    area->Capture(walker, {10.0f, 0.0f, 0.0f});
    area->Capture(walker, {50.0f, 0.0f, 0.0f});  // captured again: keeps the first entry
    for (auto [x, expected] :
         {std::pair{10.0f, 1.0f}, {11.0f, 0.5f}, {12.0f, 0.0f}, {20.0f, 0.0f}}) {
        placeAt(x);
        EXPECT_NEAR(area->TimeScaleFor(*walker), expected, 1e-4f) << x;
    }
    // Leaving and entering again starts from the new point.
    area->Release(walker);
    // Measured from the old entry at 10, x = 20 would give 0; the expected 1 shows that Release
    // dropped that point.
    area->Capture(walker, {20.0f, 0.0f, 0.0f});
    placeAt(20.0f);
    EXPECT_NEAR(area->TimeScaleFor(*walker), 1.0f, 1e-4f);
    EXPECT_EQ(walker->GetAreaClocks().size(), 1u);
}

TEST_F(AreaClockTest, TheDebugFlagShowsTheFalloffsConstructionLines) {
    engine::GameObject* circleObject = engine::GameObject::Create("circle");
    circleObject->transform().SetLocalScale({3.0f, 1.0f, 1.0f});
    circleObject->AddComponent<engine::CircleCollider2D>()->SetRadius(2.0f);
    auto* circleArea = circleObject->AddComponent<AreaClock2D>();
    engine::GameObject* boxObject = engine::GameObject::Create("box");
    boxObject->transform().SetPosition({100.0f, 0.0f, 0.0f});
    boxObject->AddComponent<engine::BoxCollider2D>()->SetSize({8.0f, 8.0f});
    auto* boxArea = boxObject->AddComponent<AreaClock2D>();
    engine::GameObject* sphereObject = engine::GameObject::Create("sphere");
    sphereObject->AddComponent<engine::SphereCollider>()->SetRadius(2.0f);
    auto* sphereArea = sphereObject->AddComponent<AreaClock3D>();
    AreaClock2D* entryArea = MakeArea2D(0.0f);
    entryArea->SetMode(AreaClockMode::EntryFalloff);
    entryArea->SetFadeDistance(2.0f);
    engine::GameObject* walkerObject = engine::GameObject::Create("walker");
    walkerObject->transform().SetPosition({11.0f, 0.0f, 0.0f});
    Timeline* walker = StartTimeline(*walkerObject);
    entryArea->Capture(walker, {10.0f, 0.0f, 0.0f});

    using Line = engine::DebugLines::Line;
    const engine::Color32 cyan(engine::Color::cyan);
    const engine::Color32 magenta(engine::Color::magenta);
    struct Case {
        const char* name;
        std::function<void()> evaluate;
        std::vector<Line> lines;
    };
    // Each row pairs one evaluation with the lines it should draw, in drawing order. The ends
    // follow from the shapes: the circle's edge is at 2 x 3 = 6, the box's 4 from its centre, and
    // the fade ends at 10 + 2 = 12.
    const Case cases[] = {
        {"circle centre falloff: centre to edge",
         [&] {
             circleArea->PointTimeScale({3.0f, 0.0f, 0.0f});
         },
         {{{0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, cyan}}},
        {"box centre falloff: centre to the edge the ray found",
         [&] {
             boxArea->PointTimeScale({100.0f, 2.0f, 0.0f});
         },
         {{{100.0f, 0.0f, 0.0f}, {100.0f, 4.0f, 0.0f}, cyan}}},
        {"3D centre falloff: centre to object, centre to edge",
         [&] {
             sphereArea->PointTimeScale({0.0f, 0.0f, 1.0f});
         },
         {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, magenta},
          {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, cyan}}},
        {"entry falloff: entry to object, entry to the fade distance",
         [&] { entryArea->TimeScaleFor(*walker); },
         {{{10.0f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}, magenta},
          {{10.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, cyan}}},
    };
    for (bool debug : {false, true}) {
        keeper().SetDebug(debug);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Clears the lines of the previous row, so the count covers this evaluation alone.
            engine::DebugLines::Clear();
            c.evaluate();
            const auto drawn = engine::DebugLines::Lines();
            // Must stop the test on a mismatch, because the loop below indexes c.lines by the
            // drawn count. With debugging off, nothing may be drawn and the loop does not run.
            ASSERT_EQ(drawn.size(), debug ? c.lines.size() : 0u);
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                EXPECT_LT(Vector3::Distance(drawn[i].start, c.lines[i].start), 1e-3f) << i;
                EXPECT_LT(Vector3::Distance(drawn[i].end, c.lines[i].end), 1e-3f) << i;
                EXPECT_EQ(drawn[i].color, c.lines[i].color) << i;
            }
        }
    }
    keeper().SetDebug(false);
    engine::DebugLines::Clear();
}

TEST_F(AreaClockTest, MisuseIsReported) {
    AreaClock2D* area = MakeArea2D(0.5f);
    engine::GameObject* object = engine::GameObject::Create("target");
    Timeline* target = StartTimeline(*object);
    EXPECT_THROW(area->Capture(nullptr, Vector3::zero), engine::ArgumentNullException);
    EXPECT_THROW(area->Release(static_cast<Timeline*>(nullptr)), engine::ArgumentNullException);
    EXPECT_THROW(area->TimeScaleFor(static_cast<Timeline*>(nullptr)),
                 engine::ArgumentNullException);
    area->SetMode(AreaClockMode::EntryFalloff);
    // Entry falloff measures from a stored entry point, and a timeline that was never captured has
    // none.
    EXPECT_THROW(area->TimeScaleFor(*target), engine::KeyNotFoundException);
    area->Capture(target, Vector3::zero);
    // The setters take the bad distance and the unknown mode without complaint; the exception
    // comes when the scale is evaluated.
    area->SetFadeDistance(-1.0f);
    EXPECT_THROW(area->TimeScaleFor(*target), TimeControlException);
    area->SetMode(static_cast<AreaClockMode>(7));
    EXPECT_THROW(area->TimeScaleFor(*target), TimeControlException);
    area->Release(target);

    engine::LogCapture log;
    // The exception is logged and does not reach the caller, so the capture has to exist before
    // the component is added. The component is still returned, with a null collider.
    auto* lonely = engine::GameObject::Create("lonely")->AddComponent<AreaClock3D>();
    EXPECT_EQ(log.Count(engine::LogType::Exception, "needs a collider"), 1);
    EXPECT_EQ(lonely->GetCollider(), nullptr);
}

}  // namespace
}  // namespace timecontrol
