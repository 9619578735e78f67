/*
 * Tests the static Input state by injecting raw events, calling BeginFrame and querying the
 * result. Injected events wait until BeginFrame, which applies them and renews what lasts a single
 * frame, such as key edges, scroll and the event list, while held keys and the mouse position
 * carry over. The tests go through keys, mouse, touches, gamepad and mouse-as-touch in this
 * rhythm. Rumble is the exception: it goes out to a registered handler at once, without a frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Input is static and shared by every test in the process, so it is reset on both sides:
    // neither earlier leftovers nor this test's held keys carry over.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Groups the three answers so that one comparison checks them together; a key can be down and
    // up in a frame without being held.
    struct KeyState {
        bool held, down, up;
        friend bool operator==(const KeyState&, const KeyState&) = default;
    };
    static KeyState Key(KeyCode key) {
        return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
    }
};

TEST_F(InputTest, KeyEdgesLastExactlyTheFrameAfterTheEvent) {
    Input::InjectKeyDown(KeyCode::Space);
    EXPECT_EQ(Key(KeyCode::Space), (KeyState{false, false, false})) << "not before the frame";
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyState{true, true, false}));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyState{true, false, false})) << "held, no new edge";
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::InjectKeyUp(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyState{false, false, true}));
    EXPECT_FALSE(Input::anyKey());
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::Space), (KeyState{false, false, false}));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space) == Input::GetKey("space"));
}

// The edges record that something happened during the frame, while held is the state at its end. A
// press and release in one frame thus sets both edges but leaves the key not held.
TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
    Input::InjectKeyDown(KeyCode::E);
    Input::InjectKeyUp(KeyCode::E);
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::E), (KeyState{false, true, true}));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::anyKey());
    // The event list keeps both events in the order of injection, which the two edge flags alone
    // could not tell.
    ASSERT_EQ(Input::keyEvents().size(), 2u);
    EXPECT_TRUE(Input::keyEvents()[0].down);
    EXPECT_FALSE(Input::keyEvents()[1].down);
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::E), (KeyState{false, false, false}));
    EXPECT_TRUE(Input::keyEvents().empty());
}

// Edges come from a change of the held state, not from the events, so a repeat or second press of
// a held key makes none.
TEST_F(InputTest, RepeatsAndDuplicatesMakeNoNewEdges) {
    Input::InjectKeyDown(KeyCode::LeftControl);
    Input::BeginFrame();
    Input::InjectKeyRepeat(KeyCode::LeftControl);
    Input::InjectKeyDown(KeyCode::LeftControl);  // a second press without a release
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::LeftControl), (KeyState{true, false, false}));
    // Both events are still listed although neither made an edge.
    ASSERT_EQ(Input::keyEvents().size(), 2u);
    EXPECT_TRUE(Input::keyEvents()[0].repeat);
    Input::InjectKeyUp(KeyCode::LeftControl);
    Input::InjectKeyUp(KeyCode::LeftControl);
    Input::BeginFrame();
    EXPECT_EQ(Key(KeyCode::LeftControl), (KeyState{false, false, true}));
    EXPECT_FALSE(Input::anyKey()) << "two releases do not drive the held count negative";
    // Shows up a bad count: had the two releases taken it from 1 to -1, this press would only
    // bring it to 0 and anyKey would stay false.
    Input::InjectKeyDown(KeyCode::A);
    Input::BeginFrame();
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, QueriesToleratePoorKeyCodesInjectionRefusesThem) {
    // Saved bindings are outside input: odd values read as "not held".
    for (int value : {-5, 0, 1, 510, 99999}) {
        EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(value))) << value;
        EXPECT_FALSE(Input::GetKeyDown(static_cast<KeyCode>(value))) << value;
    }
    // Injection is stricter than the queries, since an accepted bad code would become part of the
    // state. 510 is the first value after the last joystick button, 509.
    for (int value : {-5, 0, 1, 510}) {
        EXPECT_THROW(Input::InjectKeyDown(static_cast<KeyCode>(value)), ArgumentOutOfRangeException)
            << value;
    }
    // Buttons run from 0 to 6, so 7 is the first one refused; the queries below answer false for
    // the same value.
    EXPECT_THROW(Input::InjectMouseButton(7, true), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetKey("no such key"), ArgumentException);
    EXPECT_THROW(Input::GetAxis("Horizontal"), ArgumentException);
    EXPECT_THROW(Input::GetButton("gamepad z"), ArgumentException);
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
    Input::InjectMousePosition({10, 20});
    Input::InjectMousePosition({30, 40});
    Input::InjectMouseButton(1, true);
    Input::InjectScroll({0, 1});
    Input::InjectScroll({0, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0)) << "the last position wins";
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Mouse buttons share the key table, so button 1 can also be asked for as a key code.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_TRUE(Input::anyKey()) << "mouse buttons count as keys";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3)) << "scrolling adds up within a frame";
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0)) << "the position stays";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0)) << "scrolling does not";
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    Input::InjectMouseButton(1, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// Each step injects its events, runs one frame and compares the single touch. The table is one
// continuous gesture: a row's delta depends on the position in the row before, so rows can't be
// reordered on their own.
TEST_F(InputTest, TouchPhasesOverFrames) {
    struct Step {
        std::vector<std::pair<TouchPhase, Vector2>> events;
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The delta spans the whole frame, not the last event: two moves from (100, 50) by way of
    // (110, 50) to (120, 60) give (20, 10). The lift at (121, 60) still reports its (1, 0).
    const Step steps[] = {
        {{{TouchPhase::Began, {100, 50}}}, 1, TouchPhase::Began, {100, 50}, {0, 0}},
        {{}, 1, TouchPhase::Stationary, {100, 50}, {0, 0}},
        {{{TouchPhase::Moved, {110, 50}}, {TouchPhase::Moved, {120, 60}}},
         1,
         TouchPhase::Moved,
         {120, 60},
         {20, 10}},
        {{}, 1, TouchPhase::Stationary, {120, 60}, {0, 0}},
        {{{TouchPhase::Ended, {121, 60}}}, 1, TouchPhase::Ended, {121, 60}, {1, 0}},
    };
    int frame = 0;
    for (const Step& step : steps) {
        for (const auto& [phase, position] : step.events)
            Input::InjectTouch(3, phase, position);
        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), step.count) << "frame " << frame;
        // The argument is an index into the current touches, while 3 is the finger's id; the two
        // are unrelated.
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, step.phase) << "frame " << frame;
        EXPECT_EQ(t.position, step.position) << "frame " << frame;
        EXPECT_EQ(t.deltaPosition, step.delta) << "frame " << frame;
        ++frame;
    }
    // No event is needed for this: the finger was kept for one frame so that Ended could be seen,
    // and this frame drops it.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended finger is gone the frame after";
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), IndexOutOfRangeException);
}

// A finger shows one phase per frame. Events that would hide a Began or Ended are held back, so
// three events injected together take three frames to appear and no tap is lost.
TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
    Input::InjectTouch(0, TouchPhase::Began, {5, 5});
    Input::InjectTouch(0, TouchPhase::Ended, {5, 5});
    Input::InjectTouch(0, TouchPhase::Began, {7, 7});  // a second tap, same frame
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 7));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TouchCountIsBoundedAndSingleTouchKeepsTheFirst) {
    // 40 fingers are offered and 16 kept; those beyond the limit are dropped without an exception.
    for (int finger = 0; finger < 40; ++finger) {
        Input::InjectTouch(finger, TouchPhase::Began, {1, 1});
    }
    Input::InjectTouch(99, TouchPhase::Moved, {1, 1});  // never began: ignored
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 16);

    // Clears the 16 touches so that the single-touch part starts with none.
    Input::Reset();
    Input::SetMultiTouchEnabled(false);
    Input::InjectTouch(4, TouchPhase::Began, {1, 1});
    // With multi-touch off, a second finger is ignored while the first is down, rather than taking
    // its place.
    Input::InjectTouch(5, TouchPhase::Began, {2, 2});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, GamepadButtonsAxesAndTriggers) {
    Input::InjectGamepadConnected(true);
    Input::InjectGamepadButton(GamepadButton::A, true);
    // Sticks are clamped to -1..1 and triggers to 0..1, so -3 reads as -1 here and the left
    // trigger's -1 further down reads as 0.
    Input::InjectGamepadAxis(GamepadAxis::LeftX, -3.0f);
    Input::InjectGamepadAxis(GamepadAxis::LeftY, 0.25f);
    Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 0.6f);
    Input::InjectGamepadAxis(GamepadAxis::LeftTrigger, -1.0f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::isGamepadConnected());
    EXPECT_TRUE(Input::GetButtonDown("gamepad a"));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetKey("joystick 1 button 0"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Joystick2Button0)) << "only player 0 has a controller";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("gamepad left x"), -1.0f) << "clamped";
    EXPECT_FLOAT_EQ(Input::GetAxis("gamepad left y"), 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("gamepad left trigger"), 0.0f) << "triggers stay 0..1";
    EXPECT_TRUE(Input::GetButton("gamepad right trigger")) << "past half way";
    // The right trigger at 0.6 also acts as a button, and this is its key code.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton16));

    // Falling from 0.6 to 0.4 crosses the half-way point, so the trigger's button is released
    // though the axis is not yet at 0.
    Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 0.4f);
    // Works the other way round too: the button alone lifts the axis to 1, over the 0 it read
    // before.
    Input::InjectGamepadButton(GamepadButton::LeftTrigger, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonUp("gamepad right trigger"));
    EXPECT_FLOAT_EQ(Input::GetAxis("gamepad left trigger"), 1.0f) << "a trigger button pulls";
    EXPECT_TRUE(Input::GetButton("gamepad a"));
    EXPECT_FALSE(Input::GetButtonDown("gamepad a"));

    // No release events are injected; the disconnect itself lets go of the buttons, with an up
    // edge for each held one checked here, and returns the axes to 0.
    Input::InjectGamepadConnected(false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::isGamepadConnected());
    EXPECT_TRUE(Input::GetButtonUp("gamepad a")) << "unplugging releases what was held";
    EXPECT_FALSE(Input::GetButton("gamepad left trigger"));
    EXPECT_FLOAT_EQ(Input::GetAxis("gamepad left x"), 0.0f);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, MouseIsTouchZeroOnlyWhileSwitchedOn) {
    EXPECT_FALSE(Input::mouseAsTouch()) << "off by default";
    Input::InjectMousePosition({10, 20});
    Input::InjectMouseButton(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0) << "off: the mouse is no finger";
    // Released before the switch, so the table below starts with no button held.
    Input::InjectMouseButton(0, false);
    Input::BeginFrame();

    Input::SetMouseAsTouch(true);
    // One frame of mouse input and the touch expected from it. Phase and position are compared
    // only when count is 1, so the last row's values for them are never read.
    struct Step {
        std::optional<Vector2> move;
        int button;  // -1: none
        bool down;
        int count;
        TouchPhase phase;
        Vector2 position;
    };
    // Only the left button makes a finger. Pressing button 1 in the third row leaves it
    // Stationary, and moving with no left button in the last row creates none.
    const Step steps[] = {
        {Vector2{30, 40}, 0, true, 1, TouchPhase::Began, {30, 40}},
        {Vector2{35, 41}, -1, false, 1, TouchPhase::Moved, {35, 41}},
        {std::nullopt, 1, true, 1, TouchPhase::Stationary, {35, 41}},  // not the left button
        {Vector2{50, 60}, 0, false, 1, TouchPhase::Ended, {50, 60}},
        {Vector2{70, 80}, -1, false, 0, TouchPhase::Ended, {}},  // no button held: no finger
    };
    int frame = 0;
    for (const Step& step : steps) {
        if (step.move) Input::InjectMousePosition(*step.move);
        if (step.button >= 0) Input::InjectMouseButton(step.button, step.down);
        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), step.count) << "frame " << frame;
        if (step.count == 1) {
            const Touch& t = Input::GetTouch(0);
            EXPECT_EQ(t.fingerId, Input::kMouseTouchFinger);
            EXPECT_EQ(t.phase, step.phase) << "frame " << frame;
            EXPECT_EQ(t.position, step.position) << "frame " << frame;
        }
        ++frame;
    }
    // Button 1 went down in the third row and was never released, so it is still held.
    EXPECT_TRUE(Input::GetMouseButton(1)) << "the mouse stays a mouse as well";

    // The finger is put down first, because switching off must end a touch already in progress: it
    // shows as Canceled for one frame, then is gone.
    Input::InjectMouseButton(0, true);
    Input::BeginFrame();
    Input::SetMouseAsTouch(false);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "switched off while held";
    Input::InjectMouseButton(0, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RumbleReachesTheHandlerBoundedAndStopsWithoutIt) {
    EXPECT_FALSE(Input::RumbleGamepad(1, 1, 1)) << "nothing carries it yet";
    struct Call {
        float low, high, seconds;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    // The handler holds a reference to calls, and Reset does not detach it, so it has to be
    // replaced or removed before calls goes out of scope.
    const int id = Input::SetRumbleHandler([&](float low, float high, float seconds) {
        calls.push_back({low, high, seconds});
        return true;
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Call asked, expected;
    };
    // Finite strengths are clamped to 0..1, while NaN and infinity become 0, not full power. A
    // finite duration above the limit is cut to it. A zero, negative or non-finite duration turns
    // the request into a stop, with all three values 0.
    const Case cases[] = {
        {{0.25f, 0.75f, 0.5f}, {0.25f, 0.75f, 0.5f}},
        {{-1.0f, 2.0f, 0.1f}, {0.0f, 1.0f, 0.1f}},
        {{nan, inf, 0.1f}, {0.0f, 0.0f, 0.1f}},
        {{1.0f, 1.0f, 1e9f}, {1.0f, 1.0f, Input::kMaxRumbleSeconds}},
        {{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},  // a stop, never an endless rumble
        {{1.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f, nan}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f, inf}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also proves that a request reaches the handler
        // exactly once.
        calls.clear();
        EXPECT_TRUE(Input::RumbleGamepad(c.asked.low, c.asked.high, c.asked.seconds));
        EXPECT_EQ(calls, std::vector<Call>{c.expected})
            << c.asked.low << " " << c.asked.high << " " << c.asked.seconds;
    }

    Input::Reset();
    calls.clear();
    EXPECT_TRUE(Input::RumbleGamepad(1, 1, 1)) << "a fresh frame state keeps the wiring";
    EXPECT_EQ(calls.size(), 1u);
    // Replaces the first handler rather than joining it, which is why calls still holds one entry
    // after the next request. Its false becomes the result of RumbleGamepad.
    const int newer = Input::SetRumbleHandler([](float, float, float) { return false; });
    Input::RemoveRumbleHandler(id);
    EXPECT_FALSE(Input::RumbleGamepad(1, 1, 1)) << "a stale id leaves the newer handler";
    EXPECT_EQ(calls.size(), 1u);
    Input::RemoveRumbleHandler(newer);
    EXPECT_FALSE(Input::RumbleGamepad(1, 1, 1));
    EXPECT_THROW(Input::SetRumbleHandler(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace engine
