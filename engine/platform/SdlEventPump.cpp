/*
 * Turns SDL events into calls on Input, on the window and on the owner's callbacks. Pump hands the
 * waiting events to Handle, which deals with keys, mouse and controller itself and passes window
 * and finger events to their own handlers. At most one controller is held, as controller_ together
 * with its instance id, and a finger keeps its slot in fingers_ from touch down to touch up. Open
 * starts the controller subsystem; a controller is then opened when its event is pumped.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SdlWindow.h"
#include "engine/util/Debug.h"

namespace engine {

namespace {

// SDL's own limit; longer requests are cut to it.
constexpr float kMaxRumbleMilliseconds = 65535.0f;

// Scales a strength to SDL's 16-bit motor range: 0.5 gives 32768, and 2.0 is clamped to 65535. NaN
// and infinities give 0, because std::clamp would let NaN through to the integer conversion.
Uint16 MotorLevel(float strength) {
    if (!std::isfinite(strength)) return 0;
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}

// SDL also reports touches as mouse events from a pseudo mouse; while the mouse acts as a
// finger, those would count the same finger twice.
bool IsTouchMouse(Uint32 which) {
    // While the mouse does not act as a finger, the pseudo mouse's events pass as ordinary mouse
    // input.
    return which == SDL_TOUCH_MOUSEID && Input::mouseAsTouch();
}

// Touchpads report fingers too, but their positions are not on the screen. SDL keeps its touch
// devices with the video subsystem and crashes when asked about one without it.
bool IsTouchScreen(SDL_TouchID device) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
           SDL_GetTouchDeviceType(device) == SDL_TOUCH_DEVICE_DIRECT;
}

}  // namespace

SdlEventPump::SdlEventPump(SdlWindow& window, Callbacks callbacks)
    : window_(window), callbacks_(std::move(callbacks)) {
    // The handler captures this, so the id is kept for the destructor to remove it; the pump must
    // not outlive that registration the other way round either.
    rumbleHandler_ = Input::SetRumbleHandler(
        [this](float low, float high, float seconds) { return Rumble(low, high, seconds); });
}

// The rumble handler goes first, so Input cannot call into a half-destroyed pump. The controller
// is closed before its subsystem stops, and SDL_Quit runs only when no other subsystem, such as
// the window's video, is still up.
SdlEventPump::~SdlEventPump() {
    Input::RemoveRumbleHandler(rumbleHandler_);
    CloseController();
    if (controllersStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

// On failure controllersStarted_ stays false, so a later call tries again and the destructor does
// not stop a subsystem that was never started here.
bool SdlEventPump::Open() {
    if (controllersStarted_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("SdlEventPump: no game controllers: ") + SDL_GetError());
        return false;
    }
    // Controllers present at start arrive as "device added" events on the first pump.
    controllersStarted_ = true;
    return true;
}

void SdlEventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event);
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // SDL normally sends SDL_QUIT as well when the last window is closed, so one click on
            // the close button can run this callback twice.
            if (callbacks_.quit) callbacks_.quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The keycode follows the keyboard layout, not the key's physical place.
            const KeyCode key = SdlKeyMap::FromSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYUP) {
                Input::InjectKeyUp(key);
            } else if (event.key.repeat != 0) {
                // SDL sends held keys as further key-downs with repeat set; keeping them apart
                // stops a held key from counting as pressed anew.
                Input::InjectKeyRepeat(key);
            } else {
                Input::InjectKeyDown(key);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (IsTouchMouse(event.motion.which)) break;
            // SDL counts y from the top and Input gets it from the bottom: in a 600 high screen, y
            // 0 becomes 600 and y 599 becomes 1.
            Input::InjectMousePosition({static_cast<float>(event.motion.x),
                                        static_cast<float>(Screen::height() - event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = SdlKeyMap::FromSdlMouseButton(event.button.button);
            if (button < 0 || IsTouchMouse(event.button.which)) break;
            // The position goes in before the button, so the click is seen where it happened even
            // without a motion event before it.
            Input::InjectMousePosition({static_cast<float>(event.button.x),
                                        static_cast<float>(Screen::height() - event.button.y)});
            Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the opposite sign; multiplying by -1 brings both
            // settings to the same direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({flip * static_cast<float>(event.wheel.x),
                                 flip * static_cast<float>(event.wheel.y)});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index, as OpenController expects; in the
            // other controller events it is an instance id. Further controllers are ignored while
            // one is held.
            if (controller_ == nullptr) OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ != nullptr && event.cdevice.which == controllerInstance_) {
                // Closing clears controller_, which lets the loop below run; it stops at the first
                // controller that opens and moves on past one that fails.
                CloseController();
                // Another controller that is still plugged in takes over as player 0's.
                for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
                    if (SDL_IsGameController(i)) OpenController(i);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (controller_ == nullptr || event.cbutton.which != controllerInstance_) break;
            const GamepadButton button = SdlKeyMap::FromSdlControllerButton(event.cbutton.button);
            if (button == GamepadButton::Count) break;
            Input::InjectGamepadButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (controller_ == nullptr || event.caxis.which != controllerInstance_) break;
            const GamepadAxis axis = SdlKeyMap::FromSdlControllerAxis(event.caxis.axis);
            if (axis == GamepadAxis::Count) break;
            Input::InjectGamepadAxis(axis, SdlKeyMap::FromSdlAxisValue(axis, event.caxis.value));
            break;
        }
        default:
            break;
    }
}

void SdlEventPump::HandleWindowEvent(const SDL_Event& event) {
    // Events of other windows are dropped. A closed window has id 0, which SDL gives to no window.
    if (event.window.windowID != window_.id()) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (callbacks_.quit) callbacks_.quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Reads the real drawable size back from SDL, so Screen follows resizing by the user
            // as well as by the program.
            window_.RefreshScreen();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) {
                minimized_ = true;
                if (callbacks_.pause) callbacks_.pause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SDL also sends these when a window is maximized or returns from it; the flag lets a
            // resume through only after a minimize.
            if (minimized_) {
                minimized_ = false;
                if (callbacks_.pause) callbacks_.pause(false);
            }
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleTouch(const SDL_Event& event) {
    // The test switch is checked first, so with it on SDL is not asked about the device at all.
    if (!anyTouchDevice_ && !IsTouchScreen(event.tfinger.touchId)) return;
    const bool began = event.type == SDL_FINGERDOWN;
    // Only a finger-down may take a slot; moves and lifts of a finger without one are dropped.
    const int slot = FingerSlot(event.tfinger.touchId, event.tfinger.fingerId, began);
    if (slot < 0) return;
    // Positions are fractions of the window; a driver's stray value stays on the screen.
    const auto fraction = [](float v) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f;
    };
    // Touch y runs down from the top as well: on a 600 high screen, 0.25 becomes 0.75 * 600 = 450.
    const Vector2 position{
        fraction(event.tfinger.x) * static_cast<float>(Screen::width()),
        (1.0f - fraction(event.tfinger.y)) * static_cast<float>(Screen::height())};
    if (began) {
        Input::InjectTouch(slot, TouchPhase::Began, position);
    } else if (event.type == SDL_FINGERMOTION) {
        Input::InjectTouch(slot, TouchPhase::Moved, position);
    } else {
        Input::InjectTouch(slot, TouchPhase::Ended, position);
        // Freed only after Ended is sent, so the id can then go to the next finger.
        ReleaseFinger(slot);
    }
}

// Returns the finger's slot, or with create the lowest free one; -1 when it has none or all are
// taken. Only free slots respect first, so a finger already holding a lower slot is still found if
// the mouse starts acting as a finger midway.
int SdlEventPump::FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create) {
    int freeSlot = -1;
    // The mouse, when it acts as a finger, has the first id.
    const int first = Input::mouseAsTouch() ? Input::kMouseTouchFinger + 1 : 0;
    for (int i = 0; i < static_cast<int>(fingers_.size()); ++i) {
        const FingerSlotEntry& f = fingers_[i];
        if (f.used && f.touchId == touchId && f.fingerId == fingerId) return i;
        if (!f.used && freeSlot < 0 && i >= first) freeSlot = i;
    }
    if (!create || freeSlot < 0) return -1;
    fingers_[freeSlot] = {true, touchId, fingerId};
    return freeSlot;
}

void SdlEventPump::ReleaseFinger(int slot) {
    fingers_[slot] = {};
}

bool SdlEventPump::Rumble(float lowFrequency, float highFrequency, float seconds) {
    if (controller_ == nullptr || SDL_GameControllerHasRumble(controller_) != SDL_TRUE) {
        return false;
    }
    // Written as a negated comparison so that NaN also counts as a stop.
    const bool stop = !(seconds > 0.0f);
    // Rounding up keeps a tiny duration from becoming 0: 0.0004 s gives 1 ms, while 100 s is cut
    // to 65535 ms.
    const float ms = stop ? 0.0f : std::min(std::ceil(seconds * 1000.0f), kMaxRumbleMilliseconds);
    // SDL rumbles without end when given no duration; a stop turns both motors off.
    const Uint16 low = stop ? 0 : MotorLevel(lowFrequency);
    const Uint16 high = stop ? 0 : MotorLevel(highFrequency);
    return SDL_GameControllerRumble(controller_, low, high, static_cast<Uint32>(ms)) == 0;
}

void SdlEventPump::OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Debug::LogWarning(std::string("SdlEventPump: cannot open controller: ") + SDL_GetError());
        return;
    }
    controller_ = controller;
    // The instance id stays with the device while it is connected, whereas device indices shift as
    // others come and go, so later events are matched by it.
    controllerInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Input::InjectGamepadConnected(true);
    const char* name = SDL_GameControllerName(controller);
    Debug::Log(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

// Input hears of a disconnect only if a controller was held, so calling this again is harmless.
void SdlEventPump::CloseController() {
    if (controller_ == nullptr) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerInstance_ = -1;
    Input::InjectGamepadConnected(false);
}

}  // namespace engine
