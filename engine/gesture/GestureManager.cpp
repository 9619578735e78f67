/*
 * Input is first read in full into per-gesture batches, then delivered, so handlers never run
 * while the touch list is being walked. A press is hit-tested once and the gestures found stay
 * attached to that pointer, so later moves and the lift follow it wherever it goes. One static
 * state holds the tracked pointers and the gestures that need ticks. Gestures call back through
 * Activate, Forget and NotifyBegan, which can edit those lists during delivery, so loops that call
 * gestures run over copies and resolve each handle just before use.
 */
#include "engine/gesture/GestureManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gesture/Gesture.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// A pointer that is down, with the gestures chosen at its press. The finger is ignored in lookups
// when mouse is set, so at most one entry stands for the mouse.
struct Tracked {
    bool mouse = false;
    int finger = 0;
    GesturePointer pointer;
    std::vector<Handle<Gesture>> gestures;
};

struct ManagerState {
    bool delivery = true;
    int nextId = 1;
    std::vector<Tracked> pointers;
    std::vector<Handle<Gesture>> active;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// Pointers of one frame grouped by the gesture that receives them, in first-seen order.
struct Batch {
    Handle<Gesture> gesture;
    std::vector<GesturePointer> pointers;
};

// Copies the pointer as it stands now, so a later move in the same frame does not alter a batch
// already filled. A pointer without gestures adds nothing.
void AddToBatches(std::vector<Batch>& batches, const Tracked& tracked) {
    for (const Handle<Gesture>& gesture : tracked.gestures) {
        auto it = std::find_if(batches.begin(), batches.end(),
                               [&gesture](const Batch& b) { return b.gesture == gesture; });
        if (it == batches.end()) {
            batches.push_back({gesture, {}});
            it = std::prev(batches.end());
        }
        it->pointers.push_back(tracked.pointer);
    }
}

// The result points into the vector: a Press may reallocate it and a Lift erases from it, so it
// must not be used after either.
Tracked* Find(bool mouse, int finger) {
    auto& pointers = State().pointers;
    auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Tracked& t) {
        return t.mouse == mouse && (mouse || t.finger == finger);
    });
    return it == pointers.end() ? nullptr : &*it;
}

// The gestures of the object and its ancestors, nearest first, in component order.
std::vector<Handle<Gesture>> GesturesFor(GameObject& object) {
    std::vector<Handle<Gesture>> found;
    for (Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        // Being enabled is checked at the press only; a gesture enabled later does not join a
        // pointer already down.
        for (Gesture* gesture : node->gameObject().GetComponents<Gesture>())
            if (gesture->isActiveAndEnabled()) found.emplace_back(gesture);
    }
    return found;
}

struct FrameEvents {
    std::vector<Batch> pressed;
    std::vector<Batch> moved;
    std::vector<Batch> released;
    std::vector<Batch> cancelled;
};

void Press(FrameEvents& events, bool mouse, int finger, Vector2 position) {
    ManagerState& s = State();
    Tracked tracked;
    tracked.mouse = mouse;
    tracked.finger = finger;
    tracked.pointer.id = s.nextId++;
    tracked.pointer.position = position;
    tracked.pointer.previousPosition = position;
    tracked.pointer.pressPosition = position;
    // With delivery off or nothing hit, the pointer is still tracked, but without gestures. Its
    // later moves and lift then reach nobody, even if delivery comes back on before it lifts.
    if (s.delivery) {
        const GestureManager::Hit hit = GestureManager::HitTest(position);
        if (hit.collider != nullptr) {
            tracked.pointer.camera = hit.camera;
            tracked.gestures = GesturesFor(hit.collider->gameObject());
        }
    }
    AddToBatches(events.pressed, tracked);
    s.pointers.push_back(std::move(tracked));
}

void Move(FrameEvents& events, Tracked& tracked, Vector2 position) {
    // A resting pointer makes no event and keeps its older previousPosition. Moving from (10, 10)
    // to (14, 10) stores both; a still frame after that leaves them as they are.
    if (position == tracked.pointer.position) return;
    tracked.pointer.previousPosition = tracked.pointer.position;
    tracked.pointer.position = position;
    AddToBatches(events.moved, tracked);
}

void Lift(FrameEvents& events, bool mouse, int finger, bool cancelled) {
    auto& pointers = State().pointers;
    auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Tracked& t) {
        return t.mouse == mouse && (mouse || t.finger == finger);
    });
    if (it == pointers.end()) return;
    // The batch takes its copy before the entry is erased.
    AddToBatches(cancelled ? events.cancelled : events.released, *it);
    pointers.erase(it);
}

void ReadTouches(FrameEvents& events) {
    for (const Touch& touch : Input::touches()) {
        Tracked* tracked = Find(false, touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // A lift this pointer missed (input reset): the old press ends first.
            if (tracked != nullptr) Lift(events, false, touch.fingerId, true);
            Press(events, false, touch.fingerId, touch.position);
            continue;
        }
        // A finger whose Began was not seen here, such as one already down at a Reset, is ignored
        // until it presses again.
        if (tracked == nullptr) continue;
        // The move comes before the lift so that the released pointer carries its final position,
        // which a tap uses for its hit test.
        Move(events, *tracked, touch.position);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            Lift(events, false, touch.fingerId, touch.phase == TouchPhase::Canceled);
    }
    // Fingers gone from the list without an end (input reset) are cancelled.
    auto& pointers = State().pointers;
    // Walks backwards because Lift erases the current entry, which shifts only the entries already
    // visited.
    for (std::size_t i = pointers.size(); i-- > 0;) {
        if (pointers[i].mouse) continue;
        const int finger = pointers[i].finger;
        const bool present = std::any_of(Input::touches().begin(), Input::touches().end(),
                                         [finger](const Touch& t) { return t.fingerId == finger; });
        if (!present) Lift(events, false, finger, true);
    }
}

void ReadMouse(FrameEvents& events) {
    const Vector2 position = Input::mousePosition();
    Tracked* tracked = Find(true, 0);
    if (Input::mouseAsTouch()) {
        // The mouse is a finger now; a press it still held as the mouse ends here.
        if (tracked != nullptr) Lift(events, true, 0, true);
        return;
    }
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    // The old press is ended before a new one starts, so an up and a down in the same frame with
    // the button still held give a release followed by a fresh press with a new id.
    if (tracked != nullptr) {
        Move(events, *tracked, position);
        if (up || !held) Lift(events, true, 0, false);
    }
    if (down) {
        Press(events, true, 0, position);
        // Down and up in one frame: a click as short as a frame.
        if (!held) Lift(events, true, 0, false);
    }
}

template <class Fn>
void ForEachBatch(const std::vector<Batch>& batches, Fn&& fn) {
    // The handle is resolved right before the call, since a handler run for an earlier batch may
    // have destroyed this gesture.
    for (const Batch& batch : batches)
        if (Gesture* gesture = batch.gesture.Get()) fn(*gesture, batch.pointers);
}

// Projects the offset onto the viewing direction, so sideways distance does not count and anything
// behind the camera is negative. With the eye at z = -10 looking along +z, a collider at z = 5 is
// 15 away.
float DistanceInFront(const Camera& camera, const Collider2D& collider) {
    const Transform& eye = camera.transform();
    return Vector3::Dot(collider.transform().position() - eye.position(), eye.forward());
}

}  // namespace

bool GestureManager::deliveryEnabled() {
    return State().delivery;
}

void GestureManager::SetDeliveryEnabled(bool enabled) {
    ManagerState& s = State();
    if (s.delivery == enabled) return;
    // Set before anything is cancelled, so handlers already see delivery off and a nested call
    // with the same value returns at once.
    s.delivery = enabled;
    if (enabled) return;
    const Runtime* runtime = Runtime::Current();
    if (runtime == nullptr || runtime->isShutDown()) {
        // The host goes with everything else: no handler may run on objects being freed.
        s.active.clear();
        for (Tracked& tracked : s.pointers)
            tracked.gestures.clear();
        return;
    }
    // Every gesture under way stops, also one between the taps of a multiple tap or one waiting
    // for its dependency, so nothing is recognized while delivery is off.
    std::vector<Handle<Gesture>> holding = s.active;
    for (Tracked& tracked : s.pointers) {
        for (const Handle<Gesture>& g : tracked.gestures)
            if (std::find(holding.begin(), holding.end(), g) == holding.end()) holding.push_back(g);
        tracked.gestures.clear();
    }
    for (const Handle<Gesture>& g : holding)
        if (Gesture* gesture = g.Get()) gesture->Cancel();
}

// Goes through the cameras that draw to the screen, front to back, and stops at the first that
// shows a collider under the point. It does not look at the delivery switch, so it answers while
// delivery is off too.
GestureManager::Hit GestureManager::HitTest(Vector2 screenPoint) {
    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::allCameras())
        if (camera->targetTexture() == nullptr) cameras.push_back(camera);
    // Front first; of equal depth the later camera draws over the earlier.
    std::reverse(cameras.begin(), cameras.end());
    // The sort must be stable to keep the reversed order among equals: depths A 0, B 1, C 0 are
    // reversed to C, B, A and sorted to B, C, A.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() > b->depth(); });

    // Buttons are triggers: they must be hit even where the game's queries skip triggers.
    struct TriggerScope {
        // The member initializer runs before the constructor body, so the game's own setting is
        // saved before it is changed. The destructor restores it on every way out, including an
        // exception.
        bool saved = Physics2D::queriesHitTriggers();
        TriggerScope() { Physics2D::SetQueriesHitTriggers(true); }
        ~TriggerScope() { Physics2D::SetQueriesHitTriggers(saved); }
        TriggerScope(const TriggerScope&) = delete;
        TriggerScope& operator=(const TriggerScope&) = delete;
    } triggers;
    Hit best;
    for (Camera* camera : cameras) {
        if (!camera->pixelRect().Contains(screenPoint)) continue;
        const Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
        const std::vector<Collider2D*> found =
            Physics2D::OverlapPointAll({world.x, world.y}, camera->cullingMask());
        float nearest = 0.0f;
        for (Collider2D* collider : found) {
            const float distance = DistanceInFront(*camera, *collider);
            // What the camera clips away it does not show, so it cannot be touched there.
            if (distance < camera->nearClipPlane() || distance > camera->farClipPlane()) continue;
            // The strict comparison keeps the first collider found on a tie: of distances 12, 8
            // and 8 the second wins. The null check comes first because nearest means nothing
            // until something was hit.
            if (best.collider == nullptr || distance < nearest) {
                best = {collider, camera};
                nearest = distance;
            }
        }
        // A hit in a front camera hides the cameras behind it; a camera with no hit lets the point
        // through to the next.
        if (best.collider != nullptr) break;
    }
    return best;
}

void GestureManager::Update() {
    FrameEvents events;
    ReadTouches(events);
    ReadMouse(events);
    // A click within one frame sits in both the pressed and released batches, so presses must be
    // delivered first or the gesture would see the lift before its press.
    ForEachBatch(events.pressed, [](Gesture& g, const auto& p) { g.DeliverPressed(p); });
    ForEachBatch(events.moved, [](Gesture& g, const auto& p) { g.DeliverUpdated(p); });
    ForEachBatch(events.released, [](Gesture& g, const auto& p) { g.DeliverReleased(p, false); });
    ForEachBatch(events.cancelled, [](Gesture& g, const auto& p) { g.DeliverReleased(p, true); });
    const float now = Time::unscaledTime();
    // Copied because a tick can change the active list. A gesture activated by a tick gets its
    // first one next frame.
    const std::vector<Handle<Gesture>> active = State().active;
    for (const Handle<Gesture>& g : active)
        if (Gesture* gesture = g.Get()) gesture->Tick(now);
}

void GestureManager::Reset() {
    // Ids start from 1 again, and gestures are dropped without being cancelled or told.
    State() = ManagerState{};
}

void GestureManager::Activate(Gesture& gesture) {
    auto& active = State().active;
    // Kept free of duplicates so that a gesture is ticked once a frame.
    if (std::find(active.begin(), active.end(), &gesture) == active.end())
        active.emplace_back(&gesture);
}

void GestureManager::Forget(Gesture& gesture) {
    ManagerState& s = State();
    std::erase_if(s.active, [&gesture](const Handle<Gesture>& g) { return g == &gesture; });
    // An enabled gesture that still holds pointers stops getting ticks but stays attached to them,
    // so their remaining moves and lifts still reach it. Otherwise it is detached from every
    // tracked pointer.
    if (gesture.isActiveAndEnabled() && !gesture.activePointers().empty()) return;
    for (Tracked& tracked : s.pointers)
        std::erase_if(tracked.gestures,
                      [&gesture](const Handle<Gesture>& g) { return g == &gesture; });
}

void GestureManager::NotifyBegan(Gesture& gesture) {
    // Collected before anyone is told, since a gesture that fails in response may edit the lists
    // being walked. One that shares two pointers with the beginner is told once.
    std::vector<Handle<Gesture>> others;
    for (const Tracked& tracked : State().pointers) {
        if (std::find(tracked.gestures.begin(), tracked.gestures.end(), &gesture) ==
            tracked.gestures.end())
            continue;
        for (const Handle<Gesture>& g : tracked.gestures)
            if (g != &gesture && std::find(others.begin(), others.end(), g) == others.end())
                others.push_back(g);
    }
    for (const Handle<Gesture>& g : others)
        if (Gesture* other = g.Get()) other->OnOtherGestureBegan(gesture);
}

}  // namespace engine
