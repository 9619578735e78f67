#pragma once

#include <array>
#include <cstdint>
#include <functional>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlWindow;

// Drains SDL's event queue once per frame: keys, mouse, touches and player 0's game controller
// go to Input; closing the window asks to quit; minimizing and restoring pause and resume.
// While it lives, Input's rumble goes to the controller it holds.
class SdlEventPump {
  public:
    struct Callbacks {
        // The user closed the window.
        std::function<void()> quit;
        // The window was minimized (true) or restored (false).
        std::function<void(bool paused)> pause;
    };

    SdlEventPump(SdlWindow& window, Callbacks callbacks);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Start the controller subsystem. Return false (and log) when it is unavailable; keyboard,
    // mouse and touch still work.
    bool Open();
    // Translate every waiting event.
    void Pump();
    // Translate one event (public for the loop's own use and for tests).
    void Handle(const SDL_Event& event);

    // Return whether the window is minimized.
    bool isMinimized() const { return minimized_; }

    // Rumble the held controller: motor strengths 0 to 1 for the seconds given (0 stops it).
    // Return false, quietly, without a controller or when it cannot rumble.
    bool Rumble(float lowFrequency, float highFrequency, float seconds);
    // Take finger events from every touch device (true), not only from touch screens; fingers
    // on a touchpad are not on the screen, so this is for tests that push finger events of
    // their own making.
    void SetAcceptAnyTouchDevice(bool accept) { anyTouchDevice_ = accept; }

  private:
    void HandleWindowEvent(const SDL_Event& event);
    void HandleTouch(const SDL_Event& event);
    void OpenController(int deviceIndex);
    void CloseController();
    int FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create);
    void ReleaseFinger(int slot);

    SdlWindow& window_;
    Callbacks callbacks_;
    bool controllersStarted_ = false;
    _SDL_GameController* controller_ = nullptr;
    std::int32_t controllerInstance_ = -1;
    bool minimized_ = false;
    bool anyTouchDevice_ = false;
    int rumbleHandler_ = 0;
    // SDL's 64-bit (device, finger) ids mapped to small, reusable finger ids, as touch lists
    // expect; a slot's index is its finger id.
    struct FingerSlotEntry {
        bool used = false;
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
    };
    std::array<FingerSlotEntry, 16> fingers_{};
};

}  // namespace engine
