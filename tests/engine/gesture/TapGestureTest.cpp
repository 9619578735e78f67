/*
 * Drives press, release and tap gestures with scripted touches and mouse clicks and counts the
 * events they raise. A test places objects with box colliders, puts gestures on them, queues input
 * and steps frames; the input takes effect in the step, so counts are read after it. World units
 * equal pixels here, so positions can be compared directly with collider edges. The cases cover
 * which object is hit, tap limits, a tap that waits for a double tap, drags, switching delivery
 * off, throwing handlers and gestures removed in mid-press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/gesture/PressGesture.h"
#include "engine/gesture/ReleaseGesture.h"
#include "engine/gesture/TapGesture.h"
#include "engine/gesture/TransformGesture.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/engine/gesture/GestureEngineTest.h"

namespace engine {
namespace {

// A button as the widgets make one: press, release and tap on an object with a collider.
struct Button {
    PressGesture* press = nullptr;
    ReleaseGesture* release = nullptr;
    TapGesture* tap = nullptr;
    int pressed = 0;
    int released = 0;
    int tapped = 0;

    // The handlers capture this, so a Button must stay where it was built for as long as its
    // gestures can fire. They come ahead of the handlers a test adds later.
    explicit Button(GameObject& object) {
        press = object.AddComponent<PressGesture>();
        release = object.AddComponent<ReleaseGesture>();
        tap = object.AddComponent<TapGesture>();
        press->Pressed.Add([this](PressGesture&) { ++pressed; });
        release->Released.Add([this](ReleaseGesture&) { ++released; });
        tap->Tapped.Add([this](TapGesture&) { ++tapped; });
    }
};

class TapGestureTest : public GestureEngineTest {};

TEST_F(TapGestureTest, ATouchPressesReleasesAndTapsAButtonOnce) {
    // The 100 x 100 box around (300, 300) covers 250 to 350 on both axes, so (310, 290) is a hit
    // and (500, 500) a miss.
    Button button(*MakeTarget("Button", {300.0f, 300.0f, 0.0f}));
    TouchDown(0, {310.0f, 290.0f});
    StepFrames(1);
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(button.released, 0);
    EXPECT_EQ(button.tapped, 0);
    EXPECT_FLOAT_EQ(button.press->screenPosition().x, 310.0f);
    EXPECT_FLOAT_EQ(button.press->screenPosition().y, 290.0f);
    StepFrames(3);
    TouchUp(0, {310.0f, 290.0f});
    StepFrames(1);
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(button.released, 1);
    EXPECT_EQ(button.tapped, 1);
    // Beside the button nothing happens.
    Tap({500.0f, 500.0f});
    EXPECT_EQ(button.pressed + button.released + button.tapped, 3);
}

TEST_F(TapGestureTest, ATapOnOverlappingButtonsHitsTheFrontOne) {
    struct Case {
        const char* what;
        // The cameras stand at z = -10, so among these values the smaller z is the nearer one.
        float backZ, frontZ;
        float backDepth, frontDepth;  // camera depths; equal: one camera shows both
    };
    const Case cases[] = {
        {"nearer the camera", 0.0f, -5.0f, 0.0f, 0.0f},
        {"created first but nearer", 5.0f, 1.0f, 0.0f, 0.0f},
        {"shown by the deeper camera, though farther", -5.0f, 5.0f, 0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* frontCamera = nullptr;
        GameObject* back = MakeTarget("Back", {300.0f, 300.0f, c.backZ});
        // Back covers x 250 to 350 and Front 270 to 370: a tap at 310 is over both, one at 255
        // over Back alone.
        GameObject* front = MakeTarget("Front", {320.0f, 300.0f, c.frontZ});
        if (c.frontDepth != c.backDepth) {
            // Each camera shows one layer.
            front->SetLayer(8);
            // camera_ stops showing layer 8 and the front camera shows nothing else, so the higher
            // camera depth decides, even against the distance.
            camera_->SetCullingMask(~(1 << 8));
            frontCamera = MakeCamera("Front camera", c.frontDepth);
            frontCamera->SetCullingMask(1 << 8);
        }
        Button backButton(*back);
        Button frontButton(*front);
        Tap({310.0f, 300.0f});
        EXPECT_EQ(frontButton.pressed, 1);
        EXPECT_EQ(frontButton.tapped, 1);
        EXPECT_EQ(backButton.pressed, 0);
        EXPECT_EQ(backButton.tapped, 0);
        // Where only the back one is, it is hit.
        Tap({255.0f, 300.0f});
        EXPECT_EQ(backButton.tapped, 1);
        EXPECT_EQ(frontButton.tapped, 1);
        // Immediate, so that the next case does not start with these objects still in place.
        // camera_ is shared by the cases, so its mask goes back to all layers below.
        Object::DestroyImmediate(back);
        Object::DestroyImmediate(front);
        if (frontCamera != nullptr) Object::DestroyImmediate(&frontCamera->gameObject());
        camera_->SetCullingMask(-1);
    }
}

TEST_F(TapGestureTest, TriggersAndChildCollidersReachTheGesturesAbove) {
    GameObject* parent = GameObject::Create("Panel");
    Button button(*parent);
    GameObject* child = MakeTarget("Part", {300.0f, 300.0f, 0.0f});
    child->transform().SetParent(&parent->transform());
    child->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // With this setting off, an ordinary 2D query skips triggers. The gestures have to find the
    // child all the same and leave the global setting as it was.
    Physics2D::SetQueriesHitTriggers(false);
    Tap({300.0f, 300.0f});
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(button.tapped, 1);
    EXPECT_FALSE(Physics2D::queriesHitTriggers());
    // The setting is static, so it is put back for whatever runs next.
    Physics2D::SetQueriesHitTriggers(true);
}

TEST_F(TapGestureTest, ADoubleTapSuppressesTheSingleTapThatDependsOnIt) {
    GameObject* target = MakeTarget("Entry", {300.0f, 300.0f, 0.0f});
    auto* single = target->AddComponent<TapGesture>();
    auto* twice = target->AddComponent<TapGesture>();
    twice->SetNumberOfTapsRequired(2);
    // single now holds back its tap until twice has failed, and drops it if twice succeeds.
    single->SetFailureDependency(twice);
    int singles = 0;
    int doubles = 0;
    single->Tapped.Add([&](TapGesture&) { ++singles; });
    twice->Tapped.Add([&](TapGesture&) { ++doubles; });

    Tap({300.0f, 300.0f});
    Tap({302.0f, 301.0f});
    // Gives a single tap that was merely delayed the time to show up.
    StepSeconds(1.0);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);

    // One tap alone: the double one gives up after the interval and the single one follows.
    Tap({300.0f, 300.0f});
    EXPECT_EQ(singles, 0);
    StepSeconds(TapGesture::kTapInterval + 0.1);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(single->state(), GestureState::Idle);
    EXPECT_EQ(twice->state(), GestureState::Idle);

    // Without its dependency the single tap is immediate again.
    single->SetFailureDependency(nullptr);
    Tap({300.0f, 300.0f});
    EXPECT_EQ(singles, 2);
}

TEST_F(TapGestureTest, TapsOutsideTheirLimitsFail) {
    struct Case {
        const char* what;
        float timeLimit;
        float distanceLimit;
        Vector2 liftAt;
        int heldFrames;
        bool taps;
    };
    // The failing cases break one rule each. (325, 300) is 25 away with a limit of 20 but still on
    // the box, which reaches to 350. (500, 300) is off the box, with limits so large that neither
    // can be the cause.
    const Case cases[] = {
        {"within both limits", 0.5f, 20.0f, {315.0f, 300.0f}, 5, true},
        {"held too long", 0.5f, 20.0f, {300.0f, 300.0f}, 40, false},
        {"moved too far", 0.5f, 20.0f, {325.0f, 300.0f}, 2, false},
        {"lifted off the object", 1e9f, 1e9f, {500.0f, 300.0f}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = MakeTarget("Target", {300.0f, 300.0f, 0.0f});
        Button button(*target);
        button.tap->SetTimeLimit(c.timeLimit);
        button.tap->SetDistanceLimit(c.distanceLimit);
        TouchDown(0, {300.0f, 300.0f});
        StepFrames(c.heldFrames);
        TouchMove(0, c.liftAt);
        StepFrames(1);
        TouchUp(0, c.liftAt);
        StepFrames(1);
        EXPECT_EQ(button.tapped, c.taps ? 1 : 0);
        // The press and release still happen: a button lets go of its look either way.
        EXPECT_EQ(button.pressed, 1);
        EXPECT_EQ(button.released, 1);
        EXPECT_EQ(button.tap->state(), GestureState::Idle);
        Object::DestroyImmediate(target);
    }
    auto* tap = MakeTarget("Target", {0.0f, 0.0f, 0.0f})->AddComponent<TapGesture>();
    EXPECT_THROW(tap->SetNumberOfTapsRequired(0), ArgumentOutOfRangeException);
    EXPECT_THROW(tap->SetTimeLimit(-1.0f), ArgumentOutOfRangeException);
    // NaN would slip through a plain check for values below zero.
    EXPECT_THROW(tap->SetDistanceLimit(std::nanf("")), ArgumentOutOfRangeException);
    // A gesture that waited for itself to fail could never be settled.
    EXPECT_THROW(tap->SetFailureDependency(tap), ArgumentException);
}

TEST_F(TapGestureTest, ADragOnAnObjectThatAlsoTakesTapsIsNoTap) {
    GameObject* handle = MakeTarget("Handle", {300.0f, 300.0f, 0.0f});
    Button button(*handle);
    auto* drag = handle->AddComponent<TransformGesture>();
    int changes = 0;
    drag->Changed.Add([&](TransformGestureBase&) { ++changes; });
    // Four moves of 10 pixels, one per frame; the later shake covers about 2 pixels in all.
    Drag(0, {300.0f, 300.0f}, {340.0f, 300.0f}, 4);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(button.tapped, 0);
    EXPECT_EQ(button.released, 1);
    // A shake below the drag threshold still taps.
    Drag(0, {300.0f, 300.0f}, {302.0f, 301.0f}, 2);
    EXPECT_EQ(button.tapped, 1);
}

TEST_F(TapGestureTest, TheMouseIsOnePointerWhetherOrNotItActsAsATouch) {
    Button button(*MakeTarget("Button", {300.0f, 300.0f, 0.0f}));
    for (const bool asTouch : {false, true}) {
        SCOPED_TRACE(asTouch ? "mouse as touch" : "mouse");
        Input::SetMouseAsTouch(asTouch);
        // One Button serves both rounds, so its counts start again from zero.
        button.pressed = button.released = button.tapped = 0;
        MoveMouse({300.0f, 300.0f});
        PressMouse(0);
        StepFrames(1);
        // With the mouse acting as a touch, one press must not arrive as two pointers.
        EXPECT_EQ(button.release->activePointers().size(), 1u);
        ReleaseMouse(0);
        StepFrames(1);
        EXPECT_EQ(button.pressed, 1);
        EXPECT_EQ(button.released, 1);
        EXPECT_EQ(button.tapped, 1);
    }
    // A click within one frame is a whole tap.
    Input::SetMouseAsTouch(false);
    // Both events come before a single step. The counts go on from the last round, hence 2 below.
    PressMouse(0);
    ReleaseMouse(0);
    StepFrames(1);
    EXPECT_EQ(button.pressed, 2);
    EXPECT_EQ(button.tapped, 2);
}

TEST_F(TapGestureTest, WithDeliveryOffNothingIsPressed) {
    Button button(*MakeTarget("Button", {300.0f, 300.0f, 0.0f}));
    GestureManager::SetDeliveryEnabled(false);
    Tap({300.0f, 300.0f});
    EXPECT_EQ(button.pressed + button.released + button.tapped, 0);
    // A finger that went down while off stays nobody's when delivery comes back.
    TouchDown(0, {300.0f, 300.0f});
    // This step lets the press go by while delivery is still off; without it the finger would
    // first be seen with delivery on.
    StepFrames(1);
    GestureManager::SetDeliveryEnabled(true);
    TouchUp(0, {300.0f, 300.0f});
    StepFrames(1);
    EXPECT_EQ(button.pressed + button.released + button.tapped, 0);
    // Switching off mid-press cancels: no release and no tap follow.
    TouchDown(0, {300.0f, 300.0f});
    StepFrames(1);
    EXPECT_EQ(button.pressed, 1);
    GestureManager::SetDeliveryEnabled(false);
    // Checked without a step: switching off cancels the gesture inside the call.
    EXPECT_EQ(button.release->state(), GestureState::Idle);
    TouchUp(0, {300.0f, 300.0f});
    StepFrames(1);
    EXPECT_EQ(button.released, 0);
    EXPECT_EQ(button.tapped, 0);
    // A tap held back for a double tap does not go off once delivery is off.
    GestureManager::SetDeliveryEnabled(true);
    GameObject* entry = MakeTarget("Entry", {600.0f, 300.0f, 0.0f});
    auto* twice = entry->AddComponent<TapGesture>();
    twice->SetNumberOfTapsRequired(2);
    auto* single = entry->AddComponent<TapGesture>();
    single->SetFailureDependency(twice);
    int singles = 0;
    single->Tapped.Add([&](TapGesture&) { ++singles; });
    // One tap leaves twice waiting for a second and single waiting for twice. Switching off has to
    // drop both, or single would fire once the time ran out.
    Tap({600.0f, 300.0f});
    GestureManager::SetDeliveryEnabled(false);
    StepSeconds(1.0);
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(single->state(), GestureState::Idle);
    EXPECT_EQ(twice->state(), GestureState::Idle);
}

TEST_F(TapGestureTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Button button(*MakeTarget("Button", {300.0f, 300.0f, 0.0f}));
    // Sits between the Button's counter and the one added next, so the test sees handlers on both
    // sides of the one that throws.
    button.press->Pressed.Add([](PressGesture&) { throw std::runtime_error("handler broke"); });
    int after = 0;
    button.press->Pressed.Add([&](PressGesture&) { ++after; });
    LogCapture log;
    Tap({300.0f, 300.0f});
    EXPECT_TRUE(log.Contains(LogType::Exception, "handler broke"));
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(button.tapped, 1);
}

TEST_F(TapGestureTest, ADisabledOrDestroyedGestureLetsGoOfItsPointers) {
    GameObject* target = MakeTarget("Button", {300.0f, 300.0f, 0.0f});
    Button button(*target);
    TouchDown(0, {300.0f, 300.0f});
    StepFrames(1);
    // Letting go is final for this finger: enabling the gesture again does not bring it back, so
    // the lift counts as no release.
    button.release->SetEnabled(false);
    EXPECT_EQ(button.release->state(), GestureState::Idle);
    button.release->SetEnabled(true);
    // The step after this lets the destruction take effect before the lift. button.tap must not be
    // used from then on, while button.tapped is the Button's own and may be read.
    Object::Destroy(button.tap);
    StepFrames(1);
    TouchUp(0, {300.0f, 300.0f});
    StepFrames(1);
    EXPECT_EQ(button.released, 0);
    EXPECT_EQ(button.tapped, 0);
    Tap({300.0f, 300.0f});
    // The second press is from the new tap; release follows that finger from the start and so
    // counts its first.
    EXPECT_EQ(button.pressed, 2);
    EXPECT_EQ(button.released, 1);
}

}  // namespace
}  // namespace engine
