#include "engine/gesture/TransformGestureBase.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TransformGestureBase::Follows(TransformTypes type) const noexcept {
    return (static_cast<std::uint8_t>(types_) & static_cast<std::uint8_t>(type)) != 0;
}

Vector2& TransformGestureBase::ReportedOf(const GesturePointer& pointer) {
    for (auto& [id, position] : reported_)
        if (id == pointer.id) return position;
    // Pressed while the gesture was not listening: it counts from where it went down.
    return reported_.emplace_back(pointer.id, pointer.pressPosition).second;
}

void TransformGestureBase::OnPointersPressed(std::span<const GesturePointer> pressed) {
    for (const GesturePointer& p : pressed)
        ReportedOf(p) = p.position;
}

void TransformGestureBase::OnPointersUpdated(std::span<const GesturePointer>) {
    const std::vector<GesturePointer>& pointers = activePointers();
    if (pointers.empty()) return;
    // Centres and spreads over the same pointers then and now, so a finger landing or lifting
    // never reads as a move.
    Vector2 before;
    Vector2 now;
    for (const GesturePointer& p : pointers) {
        before = before + ReportedOf(p);
        now = now + p.position;
    }
    const float n = static_cast<float>(pointers.size());
    before = before / n;
    now = now / n;
    float spreadBefore = 0.0f;
    float spreadNow = 0.0f;
    for (const GesturePointer& p : pointers) {
        spreadBefore += Vector2::Distance(ReportedOf(p), before);
        spreadNow += Vector2::Distance(p.position, now);
    }
    spreadBefore /= n;
    spreadNow /= n;

    const bool translates = Follows(TransformTypes::Translation);
    const bool scales = Follows(TransformTypes::Scaling) && pointers.size() >= 2;
    if (state() == GestureState::Possible) {
        const bool moved = translates && Vector2::Distance(before, now) > kThresholdPixels;
        const bool spread = scales && std::abs(spreadNow - spreadBefore) > kThresholdPixels;
        if (!moved && !spread) return;
    }
    positionDelta_ = translates ? PositionDeltaOf(before, now) : Vector3{};
    scaleDelta_ = scales && spreadBefore >= kMinSpreadPixels && spreadNow >= kMinSpreadPixels
                      ? spreadNow / spreadBefore
                      : 1.0f;
    for (const GesturePointer& p : pointers)
        ReportedOf(p) = p.position;
    if (state() == GestureState::Possible) {
        // Began tells where the drag started, so its listeners that measure from there (scroll
        // areas, flings) count the threshold's move too; Changed then reports the move.
        SetScreenPositions(before, before);
        SetState(GestureState::Began);
        if (state() != GestureState::Began) return;
    }
    SetScreenPositions(before, now);
    SetState(GestureState::Changed);
}

void TransformGestureBase::OnPointersReleased(std::span<const GesturePointer> released) {
    for (const GesturePointer& p : released)
        std::erase_if(reported_, [&p](const auto& entry) { return entry.first == p.id; });
    if (!activePointers().empty()) return;
    SetState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
}

void TransformGestureBase::OnStateEntered(GestureState state) {
    switch (state) {
        case GestureState::Began:
            Raise<TransformGestureBase&>(Began, *this);
            break;
        case GestureState::Changed:
            Raise<TransformGestureBase&>(Changed, *this);
            break;
        case GestureState::Ended:
            positionDelta_ = Vector3{};
            scaleDelta_ = 1.0f;
            Raise<TransformGestureBase&>(Finished, *this);
            break;
        case GestureState::Cancelled:
            // Listeners put back what a drag moved (a joystick's knob) when it stops either way.
            if (previousState() == GestureState::Began ||
                previousState() == GestureState::Changed) {
                positionDelta_ = Vector3{};
                scaleDelta_ = 1.0f;
                Raise<TransformGestureBase&>(Finished, *this);
            }
            break;
        default:
            break;
    }
}

void TransformGestureBase::OnReset() {
    reported_.clear();
    positionDelta_ = Vector3{};
    scaleDelta_ = 1.0f;
}

}  // namespace engine
