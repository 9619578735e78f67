#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/GamepadControl.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in this frame; positions in pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One keyboard event of this frame, in arrival order, for GUI key handling.
struct KeyEvent {
    KeyCode keyCode = KeyCode::None;
    bool down = false;
    // A key held long enough for the system to repeat it; state queries ignore these.
    bool repeat = false;
};

// This frame's keyboard, mouse, touch and game-controller state. Events from the window (and
// from tests, through the Inject functions) queue up and take effect together when the next
// frame begins, so a press is "down" for exactly one frame. Main thread only.
class Input {
  public:
    // Return whether the key (or mouse or joystick button) is held.
    static bool GetKey(KeyCode key);
    // Return whether the key went down in this frame.
    static bool GetKeyDown(KeyCode key);
    // Return whether the key went up in this frame.
    static bool GetKeyUp(KeyCode key);
    // Same, by input name ("space", "left ctrl", "joystick button 0"); an unknown name raises
    // ArgumentException.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Return whether any key or button is held.
    static bool anyKey();
    // Return whether any key or button went down in this frame.
    static bool anyKeyDown();
    // Return this frame's keyboard events (repeats included), oldest first.
    static const std::vector<KeyEvent>& keyEvents();

    // Return the mouse position in pixels from the bottom left (z = 0).
    static Vector3 mousePosition();
    // Return whether the mouse button (0 left, 1 right, 2 middle, 3-6 extra) is held.
    static bool GetMouseButton(int button);
    // Return whether the mouse button went down in this frame.
    static bool GetMouseButtonDown(int button);
    // Return whether the mouse button went up in this frame.
    static bool GetMouseButtonUp(int button);
    // Return this frame's scrolling; y > 0 is away from the user.
    static Vector2 mouseScrollDelta();

    // Return the number of fingers in this frame.
    static int touchCount();
    // Return a finger of this frame; an index outside 0..touchCount-1 raises
    // IndexOutOfRangeException.
    static const Touch& GetTouch(int index);
    // Return this frame's fingers.
    static const std::vector<Touch>& touches();
    // Return whether more than one finger is tracked.
    static bool multiTouchEnabled();
    // Track every finger (true) or only the first (false).
    static void SetMultiTouchEnabled(bool enabled);
    // Return whether the left mouse button also acts as a finger (kMouseTouchFinger), so touch
    // controls can be tried with a mouse. Off unless switched on.
    static bool mouseAsTouch();
    // Make the left mouse button, and the moves while it is held, a finger as well (true), or
    // stop (false: a finger still down is cancelled). Applies to mouse events injected after.
    static void SetMouseAsTouch(bool enabled);
    // The finger id the mouse takes while it acts as a finger.
    static constexpr int kMouseTouchFinger = 0;

    // Return the value of a controller axis by name ("gamepad left x"); an unknown name raises
    // ArgumentException. Controller axes are not smoothed, so this equals GetAxisRaw.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Return whether the controller button with the name ("gamepad a") is held; an unknown name
    // raises ArgumentException.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Return player 0's controller axis or button.
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    // Return whether player 0 has a controller.
    static bool isGamepadConnected();

    // Rumble player 0's controller: low- and high-frequency motor strengths from 0 to 1 (others
    // are clamped, non-finite ones read as 0) for the seconds given (at most kMaxRumbleSeconds;
    // 0 or less stops it). Return whether a controller took it; without one, or with one that
    // cannot rumble, nothing happens and nothing is logged.
    static bool RumbleGamepad(float lowFrequency, float highFrequency, float seconds);
    // What carries rumble to a controller: strengths already clamped, seconds in (0, max], or
    // 0 to stop.
    using RumbleHandler = std::function<bool(float low, float high, float seconds)>;
    // Send rumble through the handler (the window's event pump) from now on; return an id for
    // RemoveRumbleHandler. An empty handler raises ArgumentNullException. The handler is wiring,
    // not frame state: Reset keeps it.
    static int SetRumbleHandler(RumbleHandler handler);
    // Stop sending rumble to the handler with the id, if it is still the one in use.
    static void RemoveRumbleHandler(int id);
    static constexpr float kMaxRumbleSeconds = 60.0f;

    // Queue events for the next frame (tests and the window's event pump). Invalid key codes,
    // mouse buttons and controls raise ArgumentOutOfRangeException.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectKeyRepeat(KeyCode key);
    // While mouseAsTouch is on, the left button and the moves while it is held also queue
    // events of the finger kMouseTouchFinger.
    static void InjectMousePosition(Vector2 pixels);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(Vector2 delta);
    // Began adds a finger, Moved moves it, Ended and Canceled lift it; Stationary is ignored
    // (fingers that do not move become stationary by themselves).
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectGamepadConnected(bool connected);
    // A trigger injected as a button is pulled fully (1) or released (0).
    static void InjectGamepadButton(GamepadButton button, bool down);
    // Values are clamped to the axis' range; non-finite values read as 0.
    static void InjectGamepadAxis(GamepadAxis axis, float value);

    // Start a frame: forget the last frame's edges and apply the queued events.
    static void BeginFrame();
    // Forget all state and queued events (a fresh runtime).
    static void Reset();
};

}  // namespace engine
