/*
 * Collects input events and turns them into a per-frame picture that the queries read. The Inject
 * functions check their arguments and append to a pending queue; BeginFrame clears the previous
 * frame's edges, then applies the queue in order, so queries between two BeginFrame calls see the
 * same keys, pointer and touches. Touch events may be put back for a later frame so that no phase
 * is skipped. Keys, mouse buttons and controller buttons share one set of tables indexed by key
 * code. The rumble handler is kept apart from that state and is called at once, without queueing.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Fingers beyond this are ignored: the touch list is outside input and must stay bounded.
constexpr std::size_t kMaxTouches = 16;
// Mouse buttons 0 to 6 take consecutive key codes from kMouse0 on, so button 2 is found at kMouse0
// + 2.
constexpr int kMouseButtons = 7;
constexpr int kMouse0 = static_cast<int>(KeyCode::Mouse0);
constexpr int kAnyJoystickButton0 = static_cast<int>(KeyCode::JoystickButton0);
constexpr int kJoystick1Button0 = static_cast<int>(KeyCode::Joystick1Button0);
constexpr int kButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kAxisCount = static_cast<int>(GamepadAxis::Count);
// A trigger reads as a held button past half way.
constexpr float kTriggerPressed = 0.5f;

// The kind decides which fields of a QueuedEvent carry meaning; the others keep their defaults.
enum class EventKind {
    KeyDown,
    KeyUp,
    KeyRepeat,
    MouseMove,
    MouseButton,
    Scroll,
    Touch,
    GamepadConnected,
    GamepadButton,
    GamepadAxis
};

// One flat record serves every kind. The code is a key code, a mouse button, a finger id or a
// control's index; down belongs to mouse buttons, controller buttons and connection changes, phase
// to touches, vector to positions and scrolling, and scalar to axis values.
struct QueuedEvent {
    EventKind kind = EventKind::KeyDown;
    int code = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 vector;
    float scalar = 0.0f;
};

QueuedEvent MakeEvent(EventKind kind, int code = 0) {
    QueuedEvent e;
    e.kind = kind;
    e.code = code;
    return e;
}

// The held table lasts from frame to frame, while down and up are edges that BeginFrame wipes.
// They change through Press and Release, which keep the tables and heldCount in agreement.
struct InputState {
    std::array<bool, kKeyCodeCount> held{};
    std::array<bool, kKeyCodeCount> down{};
    std::array<bool, kKeyCodeCount> up{};
    // Equals the number of true entries in held, which lets anyKey answer without a scan. A
    // controller button counts twice because it holds two key codes.
    int heldCount = 0;
    bool anyDown = false;
    std::vector<KeyEvent> keyEvents;

    Vector2 mouse;
    Vector2 scroll;

    std::vector<Touch> touches;
    bool multiTouch = true;

    // The mouse as a finger; tracked as events are injected, ahead of the frame state.
    bool mouseAsTouch = false;
    // Whether a finger begun by the mouse is still down on the injecting side. It changes when the
    // event is queued, so it can be ahead of what the touches list shows.
    bool mouseTouchDown = false;
    Vector2 injectedMouse;

    bool gamepadConnected = false;
    std::array<float, kAxisCount> axes{};

    // New events go to pending; BeginFrame swaps it with processing and walks that, so events can
    // be put back while the walk is running.
    std::vector<QueuedEvent> pending;
    std::vector<QueuedEvent> processing;
};

InputState& State() {
    static InputState state;
    return state;
}

// An id of 0 means that no handler is set. Ids count up from 1 and are not reused on removal, so
// an old owner's id cannot remove the handler that replaced its own.
struct RumbleRoute {
    Input::RumbleHandler handler;
    int id = 0;
    int nextId = 1;
};

RumbleRoute& Rumble() {
    static RumbleRoute route;
    return route;
}

// The finite check comes first because NaN compares false with both bounds and would pass through
// the clamp unchanged.
float MotorStrength(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Pressing a code that is already held is no new edge, so repeated downs leave heldCount right.
// The code is used as an index unchecked; callers must have validated it.
void Press(InputState& s, int code) {
    if (s.held[code]) return;
    s.held[code] = true;
    s.down[code] = true;
    s.anyDown = true;
    ++s.heldCount;
}

// A release without a press leaves no up edge. A press and release applied in the same frame end
// with held false but both down and up true, so a quick tap is still seen.
void Release(InputState& s, int code) {
    if (!s.held[code]) return;
    s.held[code] = false;
    s.up[code] = true;
    --s.heldCount;
}

// Writes each controller button under both of its key codes, so a binding to any joystick and one
// to joystick 1 read alike. Button X (2) sets kAnyJoystickButton0 + 2 and kJoystick1Button0 + 2.
void SetGamepadButton(InputState& s, int button, bool down) {
    for (int code : {kAnyJoystickButton0 + button, kJoystick1Button0 + button}) {
        if (down) {
            Press(s, code);
        } else {
            Release(s, code);
        }
    }
}

bool IsTrigger(int axis) {
    return axis == static_cast<int>(GamepadAxis::LeftTrigger) ||
           axis == static_cast<int>(GamepadAxis::RightTrigger);
}

int TriggerButton(int axis) {
    return axis == static_cast<int>(GamepadAxis::LeftTrigger)
               ? static_cast<int>(GamepadButton::LeftTrigger)
               : static_cast<int>(GamepadButton::RightTrigger);
}

// The trigger's button state follows from its axis value, so the two cannot drift apart here. The
// comparison is strict: 0.5 reads as released, 0.6 as pressed. Further values on the same side of
// the limit cause no new edge.
void SetGamepadAxis(InputState& s, int axis, float value) {
    s.axes[axis] = value;
    if (IsTrigger(axis)) SetGamepadButton(s, TriggerButton(axis), value > kTriggerPressed);
}

// Goes through Release instead of wiping the tables, so buttons held at this moment still report
// an up edge and heldCount drops with them.
void ClearGamepad(InputState& s) {
    for (int button = 0; button < kButtonCount; ++button)
        SetGamepadButton(s, button, false);
    s.axes.fill(0.0f);
}

// The pointer leads into the touches vector and is good only until an element is added or erased.
Touch* FindTouch(InputState& s, int fingerId) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == s.touches.end() ? nullptr : &*it;
}

// Return false when the event must wait for the next frame: a finger that began in this frame
// keeps its Began phase for the whole frame, so a quick tap still shows up as begun, then ended.
bool ApplyTouch(InputState& s, const QueuedEvent& e) {
    Touch* touch = FindTouch(s, e.code);
    switch (e.phase) {
        case TouchPhase::Began:
            if (touch != nullptr) {
                // The finger lifted or landed in this frame: the new touch starts next frame.
                if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended ||
                    touch->phase == TouchPhase::Canceled) {
                    // If the tracked touch has ended, AdvanceTouches removes it before the retry,
                    // which then adds a fresh one. If it only began in this frame, the retry finds
                    // it stationary and takes the move path below.
                    return false;
                }
                // A begin for a finger we already track: treat it as a move.
                touch->deltaPosition = touch->deltaPosition + (e.vector - touch->position);
                touch->position = e.vector;
                touch->phase = TouchPhase::Moved;
                return true;
            }
            // Returning true uses the event up. The ignored finger is not in the list, so its
            // later moves and its end find no touch and are dropped too.
            if (s.touches.size() >= kMaxTouches) return true;
            if (!s.multiTouch && !s.touches.empty()) return true;
            s.touches.push_back(Touch{e.code, e.vector, Vector2{}, TouchPhase::Began});
            return true;
        case TouchPhase::Moved:
            if (touch == nullptr) return true;
            if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
                return false;
            }
            // Several moves in a frame add up: from x = 10 to 14 and then to 20 gives 4 + 6 = 10,
            // the whole way since the last frame.
            touch->deltaPosition = touch->deltaPosition + (e.vector - touch->position);
            touch->position = e.vector;
            // A finger that began in this frame takes the new position but keeps its phase, or
            // readers would miss the start.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (touch == nullptr) return true;
            if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended ||
                touch->phase == TouchPhase::Canceled) {
                // With a begin and an end queued together, the first frame shows Began, the second
                // Ended, and the third no longer lists the finger.
                return false;
            }
            touch->deltaPosition = touch->deltaPosition + (e.vector - touch->position);
            touch->position = e.vector;
            touch->phase = e.phase;
            return true;
        case TouchPhase::Stationary:
            return true;
    }
    return true;
}

void Apply(InputState& s, const QueuedEvent& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
            // Recorded even when Press finds the key already held, so the event list can hold more
            // downs than the edge table shows.
            s.keyEvents.push_back(KeyEvent{static_cast<KeyCode>(e.code), true, false});
            Press(s, e.code);
            break;
        case EventKind::KeyUp:
            s.keyEvents.push_back(KeyEvent{static_cast<KeyCode>(e.code), false, false});
            Release(s, e.code);
            break;
        case EventKind::KeyRepeat:
            s.keyEvents.push_back(KeyEvent{static_cast<KeyCode>(e.code), true, true});
            break;
        case EventKind::MouseMove:
            s.mouse = e.vector;
            break;
        case EventKind::MouseButton:
            if (e.down) {
                Press(s, kMouse0 + e.code);
            } else {
                Release(s, kMouse0 + e.code);
            }
            break;
        case EventKind::Scroll:
            // Summed, because several scroll events can fall into one frame; BeginFrame sets the
            // total back to zero.
            s.scroll = s.scroll + e.vector;
            break;
        case EventKind::Touch:
            break;  // handled by the caller, which may defer it
        case EventKind::GamepadConnected:
            // Without this, a button held or a stick tilted at the moment of disconnecting would
            // keep its value until another event changed it.
            if (!e.down) ClearGamepad(s);
            s.gamepadConnected = e.down;
            break;
        case EventKind::GamepadButton:
            SetGamepadButton(s, e.code, e.down);
            break;
        case EventKind::GamepadAxis:
            SetGamepadAxis(s, e.code, e.scalar);
            break;
    }
}

// Ended touches must go before the phases are reset: the other way round they would turn
// stationary and stay in the list. An ended finger is thus visible for exactly one frame.
void AdvanceTouches(InputState& s) {
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
}

void Queue(QueuedEvent e) {
    State().pending.push_back(e);
}

// Injection is strict where the queries are lenient, since Apply later indexes the tables with
// this code without a check. Throwing here also names the calling function and leaves the queue
// untouched.
int CheckedKey(KeyCode key, const char* what) {
    const int code = static_cast<int>(key);
    if (!IsKnownKeyCode(code) || key == KeyCode::None) {
        throw ArgumentOutOfRangeException(std::string("Input::") + what + ": key code " +
                                          std::to_string(code) + " is not a key");
    }
    return code;
}

int CheckedMouseButton(int button, const char* what) {
    if (button < 0 || button >= kMouseButtons) {
        throw ArgumentOutOfRangeException(std::string("Input::") + what + ": mouse button " +
                                          std::to_string(button) + " is outside 0..6");
    }
    return button;
}

// Queries are lenient: key codes come from saved bindings, and a damaged save must read as
// "not held" rather than index past the table.
bool Lookup(const std::array<bool, kKeyCodeCount>& table, KeyCode key) {
    const int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeCount && table[code];
}

// Unlike a bad key code, which reads as not held, an unknown name throws.
KeyCode NamedKey(std::string_view name) {
    auto key = KeyCodeFromInputName(name);
    if (!key) {
        throw ArgumentException("Input: the key named '" + std::string(name) + "' is unknown");
    }
    return *key;
}

KeyCode NamedButton(std::string_view name) {
    auto button = GamepadButtonFromName(name);
    if (!button) {
        throw ArgumentException("Input: the button '" + std::string(name) + "' is not set up");
    }
    // The joystick 1 range suffices for reading, as SetGamepadButton writes both ranges. "gamepad
    // x" has index 2 and becomes kJoystick1Button0 + 2.
    return static_cast<KeyCode>(kJoystick1Button0 + static_cast<int>(*button));
}

// The caller passes the held, down or up table, so one range check covers all three mouse queries.
bool MouseLookup(const std::array<bool, kKeyCodeCount>& table, int button) {
    return button >= 0 && button < kMouseButtons && table[kMouse0 + button];
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return Lookup(State().held, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Lookup(State().down, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Lookup(State().up, key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(NamedKey(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(NamedKey(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(NamedKey(name));
}
bool Input::anyKey() {
    return State().heldCount > 0;
}
bool Input::anyKeyDown() {
    return State().anyDown;
}
// The reference stays valid, but BeginFrame empties and refills the list; copy what must outlive
// the frame.
const std::vector<KeyEvent>& Input::keyEvents() {
    return State().keyEvents;
}

Vector3 Input::mousePosition() {
    return Vector3(State().mouse.x, State().mouse.y, 0.0f);
}
bool Input::GetMouseButton(int button) {
    return MouseLookup(State().held, button);
}
bool Input::GetMouseButtonDown(int button) {
    return MouseLookup(State().down, button);
}
bool Input::GetMouseButtonUp(int button) {
    return MouseLookup(State().up, button);
}
Vector2 Input::mouseScrollDelta() {
    return State().scroll;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

// The reference leads into the live list, which BeginFrame changes. An index is no lasting
// identity either, as earlier fingers may be removed; follow a finger by its fingerId.
const Touch& Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw IndexOutOfRangeException("Input::GetTouch: index " + std::to_string(index) +
                                       " with " + std::to_string(touches.size()) + " touches");
    }
    return touches[index];
}

const std::vector<Touch>& Input::touches() {
    return State().touches;
}
bool Input::multiTouchEnabled() {
    return State().multiTouch;
}
// Takes effect on begins applied from now on. Fingers already in the list stay tracked when this
// is switched off.
void Input::SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}
bool Input::mouseAsTouch() {
    return State().mouseAsTouch;
}
void Input::SetMouseAsTouch(bool enabled) {
    InputState& s = State();
    // The cancel is queued at the last injected mouse position, because the frame's own mouse
    // position may lag behind. Clearing the flag keeps a later button release from queueing an end
    // as well.
    if (!enabled && s.mouseTouchDown) {
        InjectTouch(kMouseTouchFinger, TouchPhase::Canceled, s.injectedMouse);
        s.mouseTouchDown = false;
    }
    s.mouseAsTouch = enabled;
}

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
    auto axis = GamepadAxisFromName(name);
    if (!axis) {
        throw ArgumentException("Input: the axis '" + std::string(name) + "' is not set up");
    }
    return GetGamepadAxis(*axis);
}

bool Input::GetButton(std::string_view name) {
    return GetKey(NamedButton(name));
}
bool Input::GetButtonDown(std::string_view name) {
    return GetKeyDown(NamedButton(name));
}
bool Input::GetButtonUp(std::string_view name) {
    return GetKeyUp(NamedButton(name));
}

// Count and other values outside the range read as 0 here, whereas InjectGamepadAxis throws for
// them.
float Input::GetGamepadAxis(GamepadAxis axis) {
    const int index = static_cast<int>(axis);
    return index >= 0 && index < kAxisCount ? State().axes[index] : 0.0f;
}

bool Input::GetGamepadButton(GamepadButton button) {
    const int index = static_cast<int>(button);
    return index >= 0 && index < kButtonCount && State().held[kJoystick1Button0 + index];
}

bool Input::isGamepadConnected() {
    return State().gamepadConnected;
}

bool Input::RumbleGamepad(float lowFrequency, float highFrequency, float seconds) {
    const RumbleRoute& route = Rumble();
    if (!route.handler) return false;
    // A non-finite duration counts as a stop, not as the longest rumble. For example, strengths 2
    // and 0.5 for 100 seconds reach the handler as 1, 0.5 and 60, while -1 seconds reaches it as
    // three zeros.
    float duration = std::isfinite(seconds) ? std::min(seconds, kMaxRumbleSeconds) : 0.0f;
    // A stop is a zero duration with both motors off; never an endless rumble.
    const float low = duration > 0.0f ? MotorStrength(lowFrequency) : 0.0f;
    const float high = duration > 0.0f ? MotorStrength(highFrequency) : 0.0f;
    if (duration < 0.0f) duration = 0.0f;
    return route.handler(low, high, duration);
}

// A new handler replaces the current one, whose id then no longer matches in RemoveRumbleHandler.
// The empty check comes first, so a failed call leaves the handler in use as it was.
int Input::SetRumbleHandler(RumbleHandler handler) {
    if (!handler) throw ArgumentNullException("Input::SetRumbleHandler: the handler is empty");
    RumbleRoute& route = Rumble();
    route.handler = std::move(handler);
    route.id = route.nextId++;
    return route.id;
}

void Input::RemoveRumbleHandler(int id) {
    RumbleRoute& route = Rumble();
    // After a removal route.id is 0, so the explicit test for 0 stops an unset id from counting as
    // a match.
    if (id == 0 || id != route.id) return;
    route.handler = nullptr;
    route.id = 0;
}

void Input::InjectKeyDown(KeyCode key) {
    Queue(MakeEvent(EventKind::KeyDown, CheckedKey(key, "InjectKeyDown")));
}
void Input::InjectKeyUp(KeyCode key) {
    Queue(MakeEvent(EventKind::KeyUp, CheckedKey(key, "InjectKeyUp")));
}
void Input::InjectKeyRepeat(KeyCode key) {
    Queue(MakeEvent(EventKind::KeyRepeat, CheckedKey(key, "InjectKeyRepeat")));
}

// A position with a non-finite part is dropped whole, leaving the last good one in place both for
// the mouse and for its finger.
void Input::InjectMousePosition(Vector2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    QueuedEvent e = MakeEvent(EventKind::MouseMove);
    e.vector = pixels;
    Queue(e);
    InputState& s = State();
    // Remembered at once, not at the next BeginFrame, so a button press injected right after this
    // move starts its finger at the new position.
    s.injectedMouse = pixels;
    if (s.mouseTouchDown) InjectTouch(kMouseTouchFinger, TouchPhase::Moved, pixels);
}

void Input::InjectMouseButton(int button, bool down) {
    QueuedEvent e =
        MakeEvent(EventKind::MouseButton, CheckedMouseButton(button, "InjectMouseButton"));
    e.down = down;
    Queue(e);
    InputState& s = State();
    // Only a real change of button 0 reaches the finger: a second down in a row queues a mouse
    // event but no second begin. A release of a press made before mouseAsTouch was switched on
    // queues no end.
    if (button != 0 || !s.mouseAsTouch || down == s.mouseTouchDown) return;
    s.mouseTouchDown = down;
    InjectTouch(kMouseTouchFinger, down ? TouchPhase::Began : TouchPhase::Ended, s.injectedMouse);
}

void Input::InjectScroll(Vector2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    QueuedEvent e = MakeEvent(EventKind::Scroll);
    e.vector = delta;
    Queue(e);
}

// Limits on the number of fingers are applied in ApplyTouch, not here, since they depend on the
// touches present when the event takes effect.
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (phase == TouchPhase::Stationary) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    QueuedEvent e = MakeEvent(EventKind::Touch, fingerId);
    e.phase = phase;
    e.vector = position;
    Queue(e);
}

void Input::InjectGamepadConnected(bool connected) {
    QueuedEvent e = MakeEvent(EventKind::GamepadConnected);
    e.down = connected;
    Queue(e);
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= kButtonCount) {
        throw ArgumentOutOfRangeException("Input::InjectGamepadButton: button " +
                                          std::to_string(index) + " is not a controller button");
    }
    // Triggers go in as axis events so that SetGamepadAxis derives the button: 1 lies above
    // kTriggerPressed and presses it, 0 releases it, and the axis reads the same story.
    if (button == GamepadButton::LeftTrigger) {
        InjectGamepadAxis(GamepadAxis::LeftTrigger, down ? 1.0f : 0.0f);
        return;
    }
    if (button == GamepadButton::RightTrigger) {
        InjectGamepadAxis(GamepadAxis::RightTrigger, down ? 1.0f : 0.0f);
        return;
    }
    QueuedEvent e = MakeEvent(EventKind::GamepadButton, index);
    e.down = down;
    Queue(e);
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= kAxisCount) {
        throw ArgumentOutOfRangeException("Input::InjectGamepadAxis: axis " +
                                          std::to_string(index) + " is not a controller axis");
    }
    if (!std::isfinite(value)) value = 0.0f;
    // Triggers have no negative side: -0.3 becomes 0 for a trigger but stays -0.3 for a stick.
    const float low = IsTrigger(index) ? 0.0f : -1.0f;
    QueuedEvent e = MakeEvent(EventKind::GamepadAxis, index);
    e.scalar = std::clamp(value, low, 1.0f);
    Queue(e);
}

// Call once per frame before anything queries input. Edges, scrolling and old touch phases are
// cleared before the queue is applied; clearing afterwards would wipe what the new events have
// just set.
void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    s.keyEvents.clear();
    s.scroll = Vector2{};
    AdvanceTouches(s);

    // Events queued while applying (deferred touches) belong to the next frame.
    std::swap(s.processing, s.pending);
    s.pending.clear();
    // Fingers held back in this pass. The list is local, so each frame tries the waiting events
    // again from the start.
    std::vector<int> deferredFingers;
    for (const QueuedEvent& e : s.processing) {
        if (e.kind != EventKind::Touch) {
            Apply(s, e);
            continue;
        }
        // Once one event of a finger waits, its later events wait too, keeping their order.
        const bool waiting = std::find(deferredFingers.begin(), deferredFingers.end(), e.code) !=
                             deferredFingers.end();
        // If finger 3 queues begin, end, begin, the first frame applies the begin, the second the
        // end and the third the new begin. Other fingers, keys and the mouse are not held up by
        // this.
        if (waiting || !ApplyTouch(s, e)) {
            if (!waiting) deferredFingers.push_back(e.code);
            // Put back in order and ahead of events injected after this call, so a finger's
            // sequence survives the wait.
            s.pending.push_back(e);
        }
    }
    s.processing.clear();
}

// Settings return to their defaults too: multi-touch on, mouse as touch off. The rumble route
// lives in its own static and is therefore untouched.
void Input::Reset() {
    State() = InputState{};
}

}  // namespace engine
