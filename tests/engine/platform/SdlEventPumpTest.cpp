/*
 * Feeds hand-made SDL events to the pump and checks what the engine's input, pause and quit sides
 * make of them. Handle takes one event at a time, and Input shows the result only after
 * BeginFrame, so the input tests handle events, begin a frame and then assert. The key and axis
 * translation tables are tested on their own first. The rumble tests go through SDL itself: they
 * open the pump, attach a virtual pad and record what reaches its motor callback.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SdlWindow.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

TEST(SdlKeyMapTest, TranslatesSdlNumbering) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode expected;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_1, KeyCode::Alpha1},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_MINUS, KeyCode::Minus},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_F13, KeyCode::F13},
        {SDLK_F15, KeyCode::F15},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
        {SDLK_F16, KeyCode::None},
        {SDLK_VOLUMEUP, KeyCode::None},
        {233, KeyCode::None},  // a layout's accented letter: not in our numbering
        {0, KeyCode::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlKeyMap::FromSdlKey(c.sdl), c.expected) << SDL_GetKeyName(c.sdl);
    }
    // The numbers are not just shifted by one: SDL counts left 1, middle 2, right 3, while the
    // engine counts left 0, right 1, middle 2.
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(9), -1);
    EXPECT_EQ(SdlKeyMap::FromSdlControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              GamepadButton::DpadRight);
    // Count stands for a button without a counterpart, as None does for keys and -1 for mouse
    // buttons.
    EXPECT_EQ(SdlKeyMap::FromSdlControllerButton(SDL_CONTROLLER_BUTTON_MISC1),
              GamepadButton::Count);
    EXPECT_EQ(SdlKeyMap::FromSdlControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
              GamepadAxis::RightTrigger);
}

TEST(SdlKeyMapTest, AxisValuesPointUpAndStayInRange) {
    struct Case {
        GamepadAxis axis;
        Sint16 value;
        float expected;
    };
    // SDL's range is lopsided, yet both -32768 and 32767 must land exactly on the ends, -1 and 1.
    // SDL's y axes grow downwards, so a stick pushed fully up, -32768, becomes +1. Triggers have
    // no negative side, so -100 becomes 0.
    const Case cases[] = {
        {GamepadAxis::LeftX, 32767, 1.0f},       {GamepadAxis::LeftX, -32768, -1.0f},
        {GamepadAxis::LeftY, -32768, 1.0f},      {GamepadAxis::RightY, 32767, -1.0f},
        {GamepadAxis::LeftTrigger, 32767, 1.0f}, {GamepadAxis::RightTrigger, -100, 0.0f},
        {GamepadAxis::RightX, 0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SdlKeyMap::FromSdlAxisValue(c.axis, c.value), c.expected)
            << static_cast<int>(c.axis) << " " << c.value;
    }
}

class SdlEventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }

    SdlWindow window_;  // never opened: its events carry window id 0
    std::vector<bool> pauses_;
    int quits_ = 0;
    // Declared last because it refers to the window and its callbacks write to the members above,
    // which must be built before it and destroyed after it.
    SdlEventPump pump_{window_, {[this] { ++quits_; }, [this](bool p) { pauses_.push_back(p); }}};
};

TEST_F(SdlEventPumpTest, KeysAndMouseReachInputNextFrame) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LCTRL;
    pump_.Handle(e);
    // The same press again, now marked as the keyboard's auto-repeat. It is kept as a second key
    // event and does not disturb GetKeyDown.
    e.key.repeat = 1;
    pump_.Handle(e);
    // SDL_Event is a union, so fields left from the key event would be read as motion fields
    // unless it is zeroed.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    pump_.Handle(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 101;
    e.button.y = 700;
    pump_.Handle(e);

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftControl));
    ASSERT_EQ(Input::keyEvents().size(), 2u);
    EXPECT_TRUE(Input::keyEvents()[1].repeat);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Screen height 720: SDL's top-left origin becomes our bottom-left one.
    EXPECT_EQ(Input::mousePosition(), Vector3(101, 20, 0));
}

TEST_F(SdlEventPumpTest, WindowEventsPauseResumeAndQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Each kind is sent twice, and only the first of each pair changes the state, so four events
    // give two messages.
    for (Uint8 kind : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = kind;
        pump_.Handle(e);
    }
    EXPECT_EQ(pauses_, (std::vector<bool>{true, false})) << "one message per change";
    EXPECT_FALSE(pump_.isMinimized());
    // Closing the window and SDL_QUIT each call the quit callback; the pump does not merge them,
    // so the receiver has to accept repeated requests.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    pump_.Handle(e);
    e = {};
    e.type = SDL_QUIT;
    pump_.Handle(e);
    EXPECT_EQ(quits_, 2);
}

TEST_F(SdlEventPumpTest, EventsOfControllersWeDidNotOpenAreIgnored) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // SDL uses -1 for an invalid joystick id, so it must not match while no pad is open.
    e.cbutton.which = -1;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    pump_.Handle(e);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

// A finger event as SDL reports it: positions are fractions of the window from its top left.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float pixelX, float pixelY) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 77;  // a device SDL does not know, as in every made-up event
    e.tfinger.fingerId = finger;
    // The division undoes the pump's scaling, letting tests speak in pixels: 320 of 1280 is sent
    // as 0.25.
    e.tfinger.x = pixelX / static_cast<float>(Screen::width());
    e.tfinger.y = pixelY / static_cast<float>(Screen::height());
    return e;
}

TEST_F(SdlEventPumpTest, FingerAtPixelIsATouchMeasuredFromTheBottom) {
    pump_.Handle(FingerEvent(SDL_FINGERDOWN, 5, 320, 180));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0) << "only touch screens, unless told otherwise";

    pump_.SetAcceptAnyTouchDevice(true);
    struct Step {
        Uint32 type;
        float x, y;
        TouchPhase phase;
        Vector2 position;
    };
    // One finger's life in order, one step for each frame, so that no phase hides another. The
    // heights flip: 720 - 180 = 540, the bottom edge 720 gives 0, and the top edge 0 gives 720.
    const Step steps[] = {
        {SDL_FINGERDOWN, 320, 180, TouchPhase::Began, {320, 540}},
        {SDL_FINGERMOTION, 640, 720, TouchPhase::Moved, {640, 0}},
        {SDL_FINGERUP, 1280, 0, TouchPhase::Ended, {1280, 720}},
    };
    for (const Step& step : steps) {
        pump_.Handle(FingerEvent(step.type, 5, step.x, step.y));
        Input::BeginFrame();
        // This holds for the last step too: a lifted finger is still listed in the frame that
        // reports Ended.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "SDL's ids become small reusable ones";
        EXPECT_EQ(Input::GetTouch(0).phase, step.phase);
        EXPECT_EQ(Input::GetTouch(0).position, step.position);
    }

    SDL_Event stray = FingerEvent(SDL_FINGERDOWN, 6, 0, 0);
    // NaN fails every comparison, so a plain range check can let it through. Here x ends up at
    // 640, halfway across, and y = 4.0 is held to the bottom edge, giving 0.
    stray.tfinger.x = std::numeric_limits<float>::quiet_NaN();
    stray.tfinger.y = 4.0f;
    pump_.Handle(stray);
    Input::BeginFrame();
    // The count also shows that the finger which ended in the previous frame is gone.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 0)) << "stray values stay on the screen";
}

TEST_F(SdlEventPumpTest, MouseIsTouchZeroOnlyWhileSwitchedOn) {
    pump_.SetAcceptAnyTouchDevice(true);
    const auto press = [this](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        pump_.Handle(e);
    };
    press(SDL_MOUSEBUTTONDOWN, 0, 100, 700);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0) << "off: the mouse is no finger";
    // The button has to come up before the switch, so that the next press is a fresh one.
    press(SDL_MOUSEBUTTONUP, 0, 100, 700);
    Input::BeginFrame();

    Input::SetMouseAsTouch(true);
    press(SDL_MOUSEBUTTONDOWN, 0, 100, 700);
    // A real finger, and the mouse events SDL makes up for it, arrive as well.
    pump_.Handle(FingerEvent(SDL_FINGERDOWN, 1, 640, 360));
    // SDL_TOUCH_MOUSEID marks mouse events that SDL derives from a finger. Taken as a real mouse,
    // this one would move the mouse's touch onto the finger.
    press(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 640, 360);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2) << "the finger is not counted twice";
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseTouchFinger);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 20));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "real fingers leave the mouse its id";
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(640, 360));
    // The made-up press at (640, 360) came last, yet the position is still that of the real mouse:
    // 720 - 700 = 20.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 20, 0));
}

// A virtual pad SDL treats as a game controller, with or without rumble motors.
class SdlRumbleTest : public SdlEventPumpTest {
  protected:
    // Filled in by SDL through the pad's userdata pointer, so it must outlive the attached pad;
    // TearDown detaches the pad before the fixture goes.
    struct Motors {
        int calls = 0;
        Uint16 low = 0, high = 0;
    };

    void SetUp() override {
        SdlEventPumpTest::SetUp();
        // Opened before any pad exists, so the tests cover a pad that is plugged in while running.
        ASSERT_TRUE(pump_.Open());
    }
    void TearDown() override {
        // Counted downwards because detaching a device shifts the indices of those after it.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        // Lets the pump handle the removal before Input is reset.
        pump_.Pump();
        SdlEventPumpTest::TearDown();
    }

    void AttachPad(bool canRumble) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = canRumble ? "pad with motors" : "pad without motors";
        desc.userdata = &motors_;
        if (canRumble) {
            // SDL takes a plain function pointer, so the lambda can capture nothing and reaches
            // the record through userdata. Returning 0 reports success. Without this callback the
            // pad has no rumble support.
            desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
                Motors& m = *static_cast<Motors*>(userdata);
                ++m.calls;
                m.low = low;
                m.high = high;
                return 0;
            };
        }
        // The result is a device index, negative on failure. A failed assertion here leaves only
        // this helper, and the calling test carries on.
        ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
        // Pumping delivers SDL's device-added event, which is how the pump learns of the pad.
        pump_.Pump();
        Input::BeginFrame();
        ASSERT_TRUE(Input::isGamepadConnected());
    }

    Motors motors_;
};

TEST_F(SdlRumbleTest, APadWithMotorsRumbles) {
    EXPECT_FALSE(Input::RumbleGamepad(1, 1, 0.5f)) << "no pad yet";
    AttachPad(true);
    EXPECT_TRUE(Input::RumbleGamepad(0.5f, 1.0f, 0.25f));
    EXPECT_EQ(motors_.calls, 1);
    // Strengths scale to 16 bits with rounding: 0.5 * 65535 = 32767.5 becomes 32768, and 1.0
    // becomes 65535.
    EXPECT_EQ(motors_.low, 32768);
    EXPECT_EQ(motors_.high, 65535);
    // A duration of zero overrides the full strengths: both motors are sent 0.
    EXPECT_TRUE(Input::RumbleGamepad(1, 1, 0)) << "a stop";
    EXPECT_EQ(motors_.calls, 2);
    EXPECT_EQ(motors_.low, 0);
    EXPECT_EQ(motors_.high, 0);

    // SDL stops a rumble whose time is up as it pumps; one given no time would run on.
    EXPECT_TRUE(Input::RumbleGamepad(1, 1, 0.01f));
    EXPECT_EQ(motors_.calls, 3);
    // 50 ms is well past the 10 ms asked for, so the next pump has an expired rumble to stop,
    // which is the fourth call.
    SDL_Delay(50);
    pump_.Pump();
    EXPECT_EQ(motors_.calls, 4);
    EXPECT_EQ(motors_.low, 0);
    EXPECT_EQ(motors_.high, 0);
}

TEST_F(SdlRumbleTest, APadWithoutMotorsIsAQuietNoOp) {
    LogCapture log;
    AttachPad(false);
    // Drops whatever attaching the pad logged, so the final check covers only the rumble calls.
    log.Clear();
    EXPECT_FALSE(Input::RumbleGamepad(1, 1, 0.5f));
    EXPECT_FALSE(pump_.Rumble(1, 1, 0.5f));
    EXPECT_EQ(motors_.calls, 0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
