/*
 * Feeds scripted touches to transform gestures and checks the movement, scale and state changes
 * they report. Each test puts a gesture on a full-screen target, hooks a Record to its events,
 * then alternates touch calls with StepFrames so that the gesture sees input one frame at a time.
 * Record accumulates the per-frame deltas, so the assertions compare totals for a whole drag and
 * don't depend on how it was split into frames. The later tests cover fingers joining and leaving,
 * zero distances, cancelling and shutdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gesture/ScreenTransformGesture.h"
#include "engine/gesture/TransformGesture.h"
#include "tests/engine/gesture/GestureEngineTest.h"

namespace engine {
namespace {

// What a transform gesture reported, frame by frame.
struct Record {
    // Every state entered, in order; a full drag starts with Possible, Began and finishes with
    // Ended, Idle.
    std::vector<GestureState> states;
    int began = 0;
    int changed = 0;
    int finished = 0;
    Vector3 movedBy;
    // Starts at 1 because the scale deltas are ratios that get multiplied together, while the
    // position deltas are added.
    float scaledBy = 1.0f;
    Vector2 beganAt;
    // Latches: one NaN or infinity in any Changed event keeps it false from then on.
    bool allFinite = true;

    // The handlers capture this and are not removed here, so a Record must stay at its address for
    // as long as the gesture can raise events.
    explicit Record(TransformGestureBase& gesture) {
        gesture.StateChanged.Add([this](Gesture& g) { states.push_back(g.state()); });
        gesture.Began.Add([this](TransformGestureBase& g) {
            ++began;
            beganAt = g.screenPosition();
        });
        gesture.Finished.Add([this](TransformGestureBase&) { ++finished; });
        gesture.Changed.Add([this](TransformGestureBase& g) {
            ++changed;
            const Vector3 d = g.GetPositionDelta();
            const float s = g.GetScaleDelta();
            const Vector2 at = g.screenPosition();
            allFinite = allFinite && std::isfinite(d.x) && std::isfinite(d.y) &&
                        std::isfinite(d.z) && std::isfinite(s) && std::isfinite(at.x) &&
                        std::isfinite(at.y);
            movedBy = movedBy + d;
            scaledBy *= s;
        });
    }
};

class TransformGestureTest : public GestureEngineTest {
  protected:
    // A full-screen drag area.
    template <class G>
    G* MakeArea() {
        // With its centre at (640, 360), a 1280 by 720 target spans x 0 to 1280 and y 0 to 720, so
        // the touches in these tests all land on it.
        return MakeTarget("Area", {640.0f, 360.0f, 0.0f}, {1280.0f, 720.0f})->AddComponent<G>();
    }
};

TEST_F(TransformGestureTest, AHundredPixelDragMovesAHundredUnitsAtOnePixelPerUnit) {
    struct Case {
        const char* what;
        float pixelsPerUnit;
        bool screenSpace;
        float expected;
    };
    // The last two rows use the same camera and drag, so only the gesture type explains 50 against
    // 100: one reports world units, the other pixels.
    const Case cases[] = {
        {"world, 1 pixel per unit", 1.0f, false, 100.0f},
        {"world, 2 pixels per unit", 2.0f, false, 50.0f},
        {"screen space, 2 pixels per unit", 2.0f, true, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The orthographic size is half the visible height in units. At 2 pixels per unit it is
        // 180, so 720 pixels show 360 units and a 100 pixel drag covers 50.
        camera_->SetOrthographicSize(360.0f / c.pixelsPerUnit);
        // The two branches yield pointers to different classes; casting one to the base gives the
        // conditional a common type.
        TransformGestureBase* gesture =
            c.screenSpace ? static_cast<TransformGestureBase*>(MakeArea<ScreenTransformGesture>())
                          : MakeArea<TransformGesture>();
        Record record(*gesture);
        Drag(0, {600.0f, 300.0f}, {700.0f, 300.0f}, 10);
        EXPECT_NEAR(record.movedBy.x, c.expected, 1e-3f);
        EXPECT_NEAR(record.movedBy.y, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(record.scaledBy, 1.0f);
        EXPECT_EQ(record.began, 1);
        EXPECT_EQ(record.finished, 1);
        EXPECT_EQ(record.states.front(), GestureState::Possible);
        EXPECT_EQ(record.states[1], GestureState::Began);
        // Counted from the back, because the number of states between Began and Ended depends on
        // the frames of the drag.
        EXPECT_EQ(record.states[record.states.size() - 2], GestureState::Ended);
        EXPECT_EQ(record.states.back(), GestureState::Idle);
        // Began names where the drag started, so measuring from it also counts the full drag.
        EXPECT_FLOAT_EQ(record.beganAt.x, 600.0f);
        EXPECT_FLOAT_EQ(gesture->screenPosition().x, 700.0f);
        // Removes the area while its Record still exists, and leaves the next case's drag with a
        // single full-screen target.
        Object::DestroyImmediate(&gesture->gameObject());
    }
}

TEST_F(TransformGestureTest, ATwoFingerSpreadToTwiceTheDistanceScalesByTwo) {
    auto* gesture = MakeArea<TransformGesture>();
    Record record(*gesture);
    TouchDown(0, {600.0f, 360.0f});
    TouchDown(1, {680.0f, 360.0f});
    StepFrames(1);
    for (int i = 1; i <= 8; ++i) {
        // The half distance grows from 40 to 80 in steps of 5. The frame ratios 45/40, 50/45 and
        // so on up to 80/75 multiply out to 80/40 = 2.
        const float half = 40.0f + 40.0f * static_cast<float>(i) / 8.0f;
        TouchMove(0, {640.0f - half, 360.0f});
        TouchMove(1, {640.0f + half, 360.0f});
        StepFrames(1);
    }
    // The fingers lift exactly where they last were, so the lift itself adds no movement or scale.
    TouchUp(0, {560.0f, 360.0f});
    TouchUp(1, {720.0f, 360.0f});
    StepFrames(1);
    EXPECT_NEAR(record.scaledBy, 2.0f, 1e-4f);
    // A symmetric spread does not move the centre.
    EXPECT_NEAR(record.movedBy.x, 0.0f, 1e-3f);
    EXPECT_EQ(record.finished, 1);
    // Scaling switched off: the same spread reports no scale and does not even begin.
    gesture->SetTransformTypes(TransformTypes::Translation);
    // Starts from fresh counts; the first Record stays subscribed and keeps counting alongside it.
    Record translationOnly(*gesture);
    TouchDown(0, {600.0f, 360.0f});
    TouchDown(1, {680.0f, 360.0f});
    StepFrames(1);
    TouchMove(0, {560.0f, 360.0f});
    TouchMove(1, {720.0f, 360.0f});
    StepFrames(1);
    TouchUp(0, {560.0f, 360.0f});
    TouchUp(1, {720.0f, 360.0f});
    StepFrames(1);
    EXPECT_EQ(translationOnly.changed, 0);
}

// Only real finger movement may count: 50 with one finger, 10 with both, then 10 with the
// remaining one, which makes 70.
TEST_F(TransformGestureTest, AFingerLandingOrLiftingMidDragIsNoMove) {
    auto* gesture = MakeArea<TransformGesture>();
    Record record(*gesture);
    TouchDown(0, {400.0f, 300.0f});
    StepFrames(1);
    TouchMove(0, {450.0f, 300.0f});
    StepFrames(1);
    // The centre of the touches jumps from (450, 300) to (675, 450) here. Counted as movement,
    // that would add 225 to x and 150 to y.
    TouchDown(1, {900.0f, 600.0f});
    StepFrames(1);
    // Both fingers shift by the same 10 pixels, so the centre moves by 10 and their distance,
    // hence the scale, stays put.
    TouchMove(0, {460.0f, 300.0f});
    TouchMove(1, {910.0f, 600.0f});
    StepFrames(1);
    TouchUp(1, {910.0f, 600.0f});
    StepFrames(1);
    TouchMove(0, {470.0f, 300.0f});
    StepFrames(1);
    TouchUp(0, {470.0f, 300.0f});
    StepFrames(1);
    EXPECT_NEAR(record.movedBy.x, 70.0f, 1e-3f);
    EXPECT_NEAR(record.movedBy.y, 0.0f, 1e-3f);
    EXPECT_NEAR(record.scaledBy, 1.0f, 1e-5f);
}

TEST_F(TransformGestureTest, DegenerateDragsReportOnlyFiniteDeltas) {
    struct Case {
        const char* what;
        int frames;  // frames of movement before the lift frame
        // Both fingers start at one point, so the starting distance is zero and a plain ratio of
        // distances would not be finite.
        bool sameSpot;
    };
    const Case cases[] = {
        {"moved and lifted in the frame it began", 0, false},
        {"two fingers spreading from one spot", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gesture = MakeArea<TransformGesture>();
        Record record(*gesture);
        const Vector2 start{640.0f, 360.0f};
        TouchDown(0, start);
        if (c.sameSpot) TouchDown(1, start);
        StepFrames(1);
        // Runs zero times in the first case, so finger 1 is moved only in the case that put it
        // down.
        for (int i = 1; i <= c.frames; ++i) {
            TouchMove(0, start - Vector2{10.0f * i, 0.0f});
            TouchMove(1, start + Vector2{10.0f * i, 0.0f});
            StepFrames(1);
        }
        // Move and lift fall in the same frame. In the first case this is the only movement, so
        // the gesture has to begin, change and finish within one step.
        TouchMove(0, start + Vector2{60.0f, 5.0f});
        TouchUp(0, start + Vector2{60.0f, 5.0f});
        if (c.sameSpot) TouchUp(1, start);
        StepFrames(1);
        EXPECT_GE(record.changed, 1);
        EXPECT_EQ(record.finished, 1);
        EXPECT_TRUE(record.allFinite);
        EXPECT_TRUE(std::isfinite(record.scaledBy));
        Object::DestroyImmediate(&gesture->gameObject());
    }
}

TEST_F(TransformGestureTest, SwitchingDeliveryOffMidDragCancelsAndFinishes) {
    auto* gesture = MakeArea<ScreenTransformGesture>();
    Record record(*gesture);
    TouchDown(0, {400.0f, 300.0f});
    StepFrames(1);
    TouchMove(0, {450.0f, 300.0f});
    StepFrames(1);
    // Takes effect inside the call: the checks below run before another frame is stepped.
    GestureManager::SetDeliveryEnabled(false);
    EXPECT_EQ(record.finished, 1);
    EXPECT_NE(std::find(record.states.begin(), record.states.end(), GestureState::Cancelled),
              record.states.end());
    EXPECT_EQ(gesture->state(), GestureState::Idle);
    // Movement after the cancel must not be counted, so the total stays at the 50 pixels from
    // before it.
    TouchMove(0, {500.0f, 300.0f});
    StepFrames(1);
    TouchUp(0, {500.0f, 300.0f});
    StepFrames(1);
    EXPECT_NEAR(record.movedBy.x, 50.0f, 1e-3f);
    EXPECT_EQ(record.finished, 1);
}

TEST_F(TransformGestureTest, ADragUnderWayAtShutdownRaisesNothing) {
    auto* gesture = MakeArea<TransformGesture>();
    Record record(*gesture);
    TouchDown(0, {400.0f, 300.0f});
    StepFrames(1);
    TouchMove(0, {450.0f, 300.0f});
    StepFrames(1);
    // Without a drag really under way, the silence checked after the shutdown would prove nothing.
    ASSERT_EQ(record.began, 1);
    const std::size_t states = record.states.size();
    // Freeing everything disables the gesture (and a host's input switch): no handler runs.
    runtime().Shutdown();
    EXPECT_EQ(record.finished, 0);
    EXPECT_EQ(record.states.size(), states);
}

}  // namespace
}  // namespace engine
