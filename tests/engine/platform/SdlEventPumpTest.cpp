#include "engine/platform/SdlEventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SdlWindow.h"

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
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlKeyMap::FromSdlMouseButton(9), -1);
    EXPECT_EQ(SdlKeyMap::FromSdlControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              GamepadButton::DpadRight);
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
    SdlEventPump pump_{window_, {[this] { ++quits_; }, [this](bool p) { pauses_.push_back(p); }}};
};

TEST_F(SdlEventPumpTest, KeysAndMouseReachInputNextFrame) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LCTRL;
    pump_.Handle(e);
    e.key.repeat = 1;
    pump_.Handle(e);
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
    for (Uint8 kind : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = kind;
        pump_.Handle(e);
    }
    EXPECT_EQ(pauses_, (std::vector<bool>{true, false})) << "one message per change";
    EXPECT_FALSE(pump_.isMinimized());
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
    e.cbutton.which = -1;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    pump_.Handle(e);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

}  // namespace
}  // namespace engine
