#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include <string>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SdlWindow.h"
#include "engine/util/Debug.h"

namespace engine {

SdlEventPump::SdlEventPump(SdlWindow& window, Callbacks callbacks)
    : window_(window), callbacks_(std::move(callbacks)) {}

SdlEventPump::~SdlEventPump() {
    CloseController();
    if (controllersStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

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
            if (callbacks_.quit) callbacks_.quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = SdlKeyMap::FromSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYUP) {
                Input::InjectKeyUp(key);
            } else if (event.key.repeat != 0) {
                Input::InjectKeyRepeat(key);
            } else {
                Input::InjectKeyDown(key);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            Input::InjectMousePosition({static_cast<float>(event.motion.x),
                                        static_cast<float>(Screen::height() - event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = SdlKeyMap::FromSdlMouseButton(event.button.button);
            if (button < 0) break;
            Input::InjectMousePosition({static_cast<float>(event.button.x),
                                        static_cast<float>(Screen::height() - event.button.y)});
            Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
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
            if (controller_ == nullptr) OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ != nullptr && event.cdevice.which == controllerInstance_) {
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
    if (event.window.windowID != window_.id()) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (callbacks_.quit) callbacks_.quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
    // Touchpads report fingers too, but their positions are not on the screen.
    if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    const bool began = event.type == SDL_FINGERDOWN;
    const int slot = FingerSlot(event.tfinger.touchId, event.tfinger.fingerId, began);
    if (slot < 0) return;
    const Vector2 position{event.tfinger.x * static_cast<float>(Screen::width()),
                           (1.0f - event.tfinger.y) * static_cast<float>(Screen::height())};
    if (began) {
        Input::InjectTouch(slot, TouchPhase::Began, position);
    } else if (event.type == SDL_FINGERMOTION) {
        Input::InjectTouch(slot, TouchPhase::Moved, position);
    } else {
        Input::InjectTouch(slot, TouchPhase::Ended, position);
        ReleaseFinger(slot);
    }
}

int SdlEventPump::FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create) {
    int freeSlot = -1;
    for (int i = 0; i < static_cast<int>(fingers_.size()); ++i) {
        const FingerSlotEntry& f = fingers_[i];
        if (f.used && f.touchId == touchId && f.fingerId == fingerId) return i;
        if (!f.used && freeSlot < 0) freeSlot = i;
    }
    if (!create || freeSlot < 0) return -1;
    fingers_[freeSlot] = {true, touchId, fingerId};
    return freeSlot;
}

void SdlEventPump::ReleaseFinger(int slot) {
    fingers_[slot] = {};
}

void SdlEventPump::OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Debug::LogWarning(std::string("SdlEventPump: cannot open controller: ") + SDL_GetError());
        return;
    }
    controller_ = controller;
    controllerInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Input::InjectGamepadConnected(true);
    const char* name = SDL_GameControllerName(controller);
    Debug::Log(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlEventPump::CloseController() {
    if (controller_ == nullptr) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerInstance_ = -1;
    Input::InjectGamepadConnected(false);
}

}  // namespace engine
