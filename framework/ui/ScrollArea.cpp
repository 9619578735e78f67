#include "framework/ui/ScrollArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/gesture/ScreenTransformGesture.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Game.h"
#include "framework/core/Utils.h"

namespace orvo {

namespace {

// Marks a bounce as started: a bounce time of 0 means none runs.
constexpr float kBounceStarted = 0.000001f;

}  // namespace

void ScrollArea::Awake() {
    auto* drag = GetComponent<engine::ScreenTransformGesture>();
    if (drag == nullptr)
        throw engine::NullReferenceException("ScrollArea '" + name() +
                                             "': no ScreenTransformGesture on its object");
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (rect == nullptr)
        throw engine::NullReferenceException("ScrollArea '" + name() +
                                             "': no RectTransform on its object");
    gesture = drag;
    drag->SetTransformTypes(engine::TransformTypes::Translation);
    rectTransform = rect;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

void ScrollArea::Start() {
    // The gesture may outlive a destroyed area on the same object.
    const engine::Handle<ScrollArea> self(this);
    gesture->StateChanged.Add([self](engine::Gesture& changed) {
        if (ScrollArea* area = self.Get()) area->OnGestureStateChanged(changed);
    });
}

void ScrollArea::SetResistancePower(float power) {
    resistancePower_ = engine::Mathf::Clamp(power, 1.0f, 10.0f);
}

engine::Vector2 ScrollArea::ViewSize() const {
    return rectTransform->rect().size();
}

void ScrollArea::OnGestureStateChanged(engine::Gesture& changed) {
    switch (changed.state()) {
        case engine::GestureState::Began:
            startPointer = CurrentPointer();
            // A new drag measures its steps from its own start: the previous drag's last
            // pointer would fling a quick release with the jump between the two touches.
            previousPointer = startPointer;
            pointer = startPointer;
            basePosition = engine::Vector2(rectTransform->localPosition());
            gliding = false;
            bounceTime = engine::Vector2{};
            break;
        case engine::GestureState::Changed:
            previousPointer = pointer;
            pointer = CurrentPointer();
            offset = pointer - startPointer;
            ApplyDragResistance();
            PlacePanel();
            break;
        case engine::GestureState::Ended:
            // Without an inertia time there is nothing to fade a speed over, so the panel does
            // not glide; it still bounces back when it was released past a limit.
            velocity = inertiaTime > 0.0f ? pointer - previousPointer : engine::Vector2{};
            startPointer = engine::Vector2{};
            gliding = true;
            break;
        default:
            break;
    }
}

engine::Vector2 ScrollArea::CurrentPointer() const {
    Game* host = Game::Instance();
    engine::Camera* camera = host != nullptr ? host->screenCamera.Get() : nullptr;
    if (camera == nullptr)
        throw engine::NullReferenceException("ScrollArea '" + name() +
                                             "': the host has no screen camera");
    const engine::Vector2 screen = gesture->screenPosition();
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    engine::Vector2 result{world.x, world.y};
    // With both axes off neither moves: the panel is held to no limit on an axis that is off.
    if (!IsOn(X)) result.x = 0.0f;
    if (!IsOn(Y)) result.y = 0.0f;
    return result;
}

bool ScrollArea::IsOn(Axis axis) const noexcept {
    return (axes & (axis == X ? Horizontal : Vertical)) != 0;
}

float ScrollArea::UpperLimit(Axis axis) const {
    const float zoneSize = axis == X ? scrollZone.width : scrollZone.height;
    const float zonePosition = axis == X ? scrollZone.x : scrollZone.y;
    return (zoneSize - ViewSize()[axis]) * 0.5f - zonePosition;
}

float ScrollArea::LowerLimit(Axis axis) const {
    const float zoneSize = axis == X ? scrollZone.width : scrollZone.height;
    const float zonePosition = axis == X ? scrollZone.x : scrollZone.y;
    return -(zoneSize - ViewSize()[axis]) * 0.5f - zonePosition;
}

float ScrollArea::CrossedLimit(Axis axis, float& limit) const {
    const float position = basePosition[axis] + offset[axis];
    limit = UpperLimit(axis);
    if (position > limit) return 1.0f;
    limit = LowerLimit(axis);
    return position < limit ? -1.0f : 0.0f;
}

void ScrollArea::ApplyDragResistance() {
    for (const Axis axis : {Y, X}) {
        if (!IsOn(axis)) continue;
        float limit = 0.0f;
        if (const float sign = CrossedLimit(axis, limit); sign != 0.0f) Resist(axis, limit, sign);
    }
}

void ScrollArea::Resist(Axis axis, float limit, float sign) {
    // The offset at which the panel sits on the limit.
    const float onLimit = limit - basePosition[axis];
    const float o = offset[axis];
    const float zone = outOfBoundsZone;
    const float power = resistancePower_;
    if (zone == 0.0f) {
        // The drag's base absorbs the move outwards, so moving back moves the panel at once.
        basePosition[axis] += onLimit - o;
        return;
    }
    const float overshoot = sign * (o - onLimit);
    if (overshoot > zone * power) {
        // Pinned at the zone's edge, the base follows the finger.
        basePosition[axis] += onLimit - o + sign * zone * power;
        if (power > 1.0f) offset[axis] -= sign * zone * (power - 1.0f);
    } else {
        offset[axis] = onLimit + sign * Utils::CurveLerp(0.0f, zone, overshoot / (zone * power));
    }
}

void ScrollArea::Update() {
    if (!gliding) return;
    const auto settled = [this](Axis axis) {
        return bounceTime[axis] == 0.0f || bounceTime[axis] > bounceDuration;
    };
    if (glideTime > std::max(inertiaTime, 0.0f) && settled(X) && settled(Y)) {
        gliding = false;
        glideTime = 0.0f;
        bounceTime = engine::Vector2{};
        return;
    }
    if (IsOn(Y)) GlideAxis(Y);
    if (IsOn(X)) GlideAxis(X);
    PlacePanel();
    glideTime += engine::Time::smoothDeltaTime();
}

void ScrollArea::GlideAxis(Axis axis) {
    if (bounceTime[axis] == 0.0f) {
        offset[axis] += velocity[axis];
        float limit = 0.0f;
        if (const float sign = CrossedLimit(axis, limit); sign != 0.0f)
            BeginBounce(axis, limit, sign);
        // The inertia time may have been set to 0 during the glide: the speed is then gone.
        const float faded = inertiaTime > 0.0f ? glideTime / inertiaTime : 1.0f;
        velocity[axis] = engine::Mathf::Lerp(velocity[axis], 0.0f, faded);
    }
    if (bounceTime[axis] != 0.0f) {
        const float progress = bounceDuration > 0.0f ? bounceTime[axis] / bounceDuration : 1.0f;
        offset[axis] = engine::Mathf::Lerp(velocity[axis], 0.0f, progress);
        bounceTime[axis] += engine::Time::smoothDeltaTime();
    }
}

void ScrollArea::BeginBounce(Axis axis, float limit, float sign) {
    const float onLimit = limit - basePosition[axis];
    const float o = offset[axis];
    // Only the upper side is capped at the visible zone.
    const float capped = o - onLimit > outOfBoundsZone ? onLimit + outOfBoundsZone : o;
    const float distance = capped - onLimit;
    if (distance * sign <= 0.0f) {
        offset[axis] = capped;
        return;
    }
    basePosition[axis] = rectTransform->localPosition()[axis] + onLimit - capped;
    velocity[axis] = distance;
    bounceTime[axis] += kBounceStarted;
    const int edge = axis == Y ? (sign > 0.0f ? UpperVertical : LowerVertical)
                               : (sign > 0.0f ? UpperHorizontal : LowerHorizontal);
    engine::GuardedInvoke(EdgeReached, "a scroll edge handler", *this, edge);
}

void ScrollArea::PlacePanel() {
    rectTransform->SetLocalPosition({basePosition.x + offset.x, basePosition.y + offset.y, 0.0f});
}

}  // namespace orvo
