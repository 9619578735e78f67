/*
 * Combines a clock's local scale, pause flag and parent scale into one time scale, and advances
 * the clock's own times by it on each update. The parent is held both as a key and as a handle:
 * SetParent writes both, and starting or re-enabling looks the key up again through the
 * Timekeeper.
 */
#include "timecontrol/clocks/Clock.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/GlobalClock.h"
#include "timecontrol/clocks/Timekeeper.h"

namespace timecontrol {

Clock::~Clock() {
    // Leave the parent's set even when destroyed without OnDestroy, so it never holds a
    // dangling follower.
    if (GlobalClock* parent = parent_.Get()) parent->UnregisterClock(*this);
}

TimeScaleKind Clock::GetTimeScaleKind() const {
    return Timekeeper::GetTimeScaleKind(timeScale_);
}

// Pause wins over parent and blend. With a parent at 0.5 and a local scale of 2, the
// multiplicative blend gives 1 and the additive one 2.5.
void Clock::ComputeTimeScale() {
    if (paused_) {
        timeScale_ = 0.0f;
        return;
    }
    const GlobalClock* parent = parent_.Get();
    if (parent == nullptr) {
        timeScale_ = localTimeScale_;
    } else if (blend_ != ClockBlend::Multiplicative) {
        timeScale_ = parent->GetTimeScale() + localTimeScale_;
    } else {
        timeScale_ = parent->GetTimeScale() * localTimeScale_;
    }
}

// When steady, the duration is the time per unit of change: from 1 to 0.5 with duration 2 takes 1
// s. Otherwise the lerp takes the duration as given.
void Clock::LerpTimeScale(float target, float duration, bool steady) {
    if (duration < 0.0f) {
        throw engine::ArgumentException("Clock '" + name() + "': the lerp duration (duration) " +
                                        "must not be negative, got " + std::to_string(duration));
    }
    if (duration == 0.0f) {
        localTimeScale_ = target;
        lerpActive_ = false;
        return;
    }
    float factor = 1.0f;
    if (steady) {
        if (localTimeScale_ - target == 0.0f) return;
        factor = std::fabs(localTimeScale_ - target);
    }
    const float end = factor * duration + unscaledTime_;
    // A span lost to float rounding (a tiny duration late in a long run) would make the first
    // step divide 0 by 0; such a lerp is over before it starts.
    if (!(end > unscaledTime_)) {
        localTimeScale_ = target;
        lerpActive_ = false;
        return;
    }
    lerpFrom_ = localTimeScale_;
    lerpStartTime_ = unscaledTime_;
    lerpTo_ = target;
    lerpEndTime_ = end;
    lerpActive_ = true;
}

GlobalClock* Clock::GetParent() const {
    return parent_.Get();
}

void Clock::SetParent(GlobalClock* parent) {
    if (GlobalClock* current = parent_.Get()) current->UnregisterClock(*this);
    if (parent == nullptr) {
        parentKey_.clear();
        parent_.Reset();
        return;
    }
    if (parent == this) {
        throw TimeControlException("Clock '" + name() + "' cannot be its own parent");
    }
    parentKey_ = parent->GetKey();
    parent_ = parent;
    parent->RegisterClock(*this);
}

// The first enable is skipped because Start does the same work; later ones look the parent up
// again.
void Clock::OnEnable() {
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    OnStartOrReEnable();
}

void Clock::Start() {
    OnStartOrReEnable();
}

void Clock::OnStartOrReEnable() {
    if (parentKey_.empty()) {
        SetParent(nullptr);
    } else {
        Timekeeper* keeper = Timekeeper::Instance();
        if (!keeper->HasClock(parentKey_)) {
            throw TimeControlException("Clock '" + name() + "': no global clock has the key '" +
                                       parentKey_ + "'");
        }
        SetParent(keeper->GetClock(parentKey_));
    }
    startTime_ = engine::Time::unscaledTime();
    if (GlobalClock* parent = parent_.Get()) {
        parent->RegisterClock(*this);
        // The parent's scale is refreshed first, since this clock's own scale is computed from it.
        parent->ComputeTimeScale();
    }
    ComputeTimeScale();
}

// The scale is settled before the deltas that use it: a 0.02 s frame at scale 0.5 adds 0.01 to
// time_ but 0.02 to unscaledTime_. Lerps run on unscaledTime_, so they move on even while the
// clock is paused.
void Clock::Update() {
    if (lerpActive_) {
        // LerpTimeScale starts only lerps whose span is positive.
        localTimeScale_ = engine::Mathf::Lerp(
            lerpFrom_, lerpTo_, (unscaledTime_ - lerpStartTime_) / (lerpEndTime_ - lerpStartTime_));
        if (unscaledTime_ >= lerpEndTime_) lerpActive_ = false;
    }
    ComputeTimeScale();
    const float delta = Timekeeper::UnscaledDeltaTime();
    deltaTime_ = delta * timeScale_;
    fixedDeltaTime_ = engine::Time::fixedDeltaTime() * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += delta;
}

}  // namespace timecontrol
