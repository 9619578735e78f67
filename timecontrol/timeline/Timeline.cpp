/*
 * Advances one game object's own time each frame and fires the occurrences that time has crossed.
 * Update is the centre: it reads the clock through GetClock, folds in the area clocks, derives the
 * deltas and time_ from the resulting scale, then triggers occurrences in the direction of its
 * sign. The scheduling helpers end in the virtual Schedule, which hands time_ and timeScale_ to
 * schedule_, so "now" is the time of the latest step. Changing the mode or key only empties the
 * cached clock, and the next GetClock looks it up.
 */
#include "timecontrol/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/GlobalClock.h"
#include "timecontrol/clocks/LocalClock.h"
#include "timecontrol/clocks/Timekeeper.h"
#include "timecontrol/recording/RecorderInterface.h"
#include "timecontrol/timeline/TimelineChild.h"

namespace timecontrol {

namespace {

// The handle is resolved again on each pass because the timeline may be destroyed between frames,
// which ends the wait. With a start of 10 and seconds of 2, the wait ends on the first frame where
// the time is 12 or more. A duration of 0 or less ends at the first check.
engine::Coroutine WaitOnTimeline(engine::Handle<Timeline> timeline, float seconds) {
    const float start = timeline->GetTime();
    for (;;) {
        const Timeline* current = timeline.Get();
        if (current == nullptr || current->GetTime() >= start + seconds) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace

Timeline::~Timeline() {
    UnregisterFromClock();
}

void Timeline::UnregisterFromClock() {
    // Only global clocks keep their timelines; the set must not outlive this component.
    if (auto* global = dynamic_cast<GlobalClock*>(clock_.Get())) global->UnregisterTimeline(*this);
}

float Timeline::GetSmoothDeltaTime() const {
    float sum = deltaTime_;
    for (int i = 0; i < smoothCount_; ++i)
        sum += smoothDeltas_[static_cast<std::size_t>((smoothStart_ + i) % smoothWindow)];
    // The + 1 counts deltaTime_ itself, so with an empty ring the sum is divided by 1 and the
    // current delta comes back unchanged.
    return sum / static_cast<float>(smoothCount_ + 1);
}

TimeScaleKind Timeline::GetTimeScaleKind() const {
    return Timekeeper::GetTimeScaleKind(timeScale_);
}

void Timeline::SetMode(TimelineMode mode) {
    mode_ = mode;
    // Must come before the reset: UnregisterFromClock finds the clock to leave through clock_.
    UnregisterFromClock();
    clock_.Reset();
}

void Timeline::SetGlobalClockKey(std::string key) {
    globalClockKey_ = std::move(key);
    UnregisterFromClock();
    clock_.Reset();
}

// FindClock throws before the cache is written, so a failed lookup leaves it empty and the next
// call tries again.
Clock* Timeline::GetClock() {
    if (Clock* clock = clock_.Get()) return clock;
    Clock* found = FindClock();
    clock_ = found;
    return found;
}

Clock* Timeline::FindClock() {
    switch (mode_) {
        case TimelineMode::Global: {
            Timekeeper* keeper = Timekeeper::Instance();
            if (globalClockKey_.empty() || !keeper->HasClock(globalClockKey_)) {
                throw TimeControlException("Timeline on '" + name() +
                                           "': no global clock has the key '" + globalClockKey_ +
                                           "'");
            }
            GlobalClock* clock = keeper->GetClock(globalClockKey_);
            // The keeper can still know a key whose clock is gone, so passing HasClock does not
            // rule out null.
            if (clock == nullptr) {
                throw TimeControlException("Timeline on '" + name() + "': the global clock '" +
                                           globalClockKey_ + "' was destroyed");
            }
            // Pairs with UnregisterFromClock, which runs when the mode or key changes and on
            // destruction.
            clock->RegisterTimeline(*this);
            return clock;
        }
        case TimelineMode::Local: {
            auto* clock = GetComponent<LocalClock>();
            if (clock == nullptr) {
                throw TimeControlException("Timeline on '" + name() +
                                           "' follows a local clock but its object has none");
            }
            return clock;
        }
    }
    throw TimeControlException("Timeline on '" + name() + "': unknown mode " +
                               std::to_string(static_cast<int>(mode_)));
}

void Timeline::SetRecordingDuration(float seconds) {
    recordingDuration_ = seconds;
    if (RecorderInterface* recorder = GetRecorder()) recorder->Reset();
}

void Timeline::ReleaseFrom(AreaClockInterface& areaClock) {
    areaClock.Release(*this);
}

// Null entries are skipped here, and the final clear drops them together with anything the
// releases left behind.
void Timeline::ReleaseFromAll() {
    // A copy: each release removes its area clock from the list.
    std::vector<AreaClockInterface*> areaClocks;
    areaClocks.reserve(areaClocks_.size());
    for (AreaClockInterface* areaClock : areaClocks_) {
        if (areaClock != nullptr) areaClocks.push_back(areaClock);
    }
    for (AreaClockInterface* areaClock : areaClocks)
        areaClock->Release(*this);
    areaClocks_.clear();
}

void Timeline::SetRewindable(bool rewindable) {
    // Set before the components are cached again, since the rebuilt particle timeline depends on
    // the new value.
    rewindable_ = rewindable;
    if (GetParticleSystem() != nullptr) CacheComponents();
}

// The list holds plain pointers and owns nothing, so a child must be removed before it is
// destroyed. Adding one twice has no effect; otherwise Update would adjust its components twice
// per change.
void Timeline::AddChild(TimelineChild& child) {
    if (std::find(children_.begin(), children_.end(), &child) == children_.end())
        children_.push_back(&child);
}

void Timeline::RemoveChild(TimelineChild& child) {
    children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

engine::CoroutineHandle Timeline::WaitForSeconds(float seconds) {
    // A NaN deadline would hold the waiting coroutine forever.
    if (std::isnan(seconds)) throw engine::ArgumentException("WaitForSeconds: seconds is NaN");
    return StartCoroutine(WaitOnTimeline(this, seconds));
}

void Timeline::OnStartOrReEnable() {
    // Both scales start equal, so enabling the object does not by itself look like a scale change
    // to the next Update.
    timeScale_ = previousTimeScale_ = GetClock()->GetTimeScale();
    TimelineBase::OnStartOrReEnable();
}

void Timeline::OnDisable() {
    ReleaseFromAll();
    TimelineBase::OnDisable();
}

void Timeline::Update() {
    // Reports the change made by the previous step, so it must run before previousTimeScale_ is
    // overwritten. If the scale falls from 1 to 0 in one frame, components adjust in that frame
    // and the message goes out in the next.
    if (timeScale_ != previousTimeScale_) SendTimeStateMessages();
    previousTimeScale_ = timeScale_;
    timeScale_ = GetClock()->GetTimeScale();
    // Blends apply in order of entry, and the order matters when they differ. From a clock scale
    // of 1, multiplying by 0.5 and then adding 0.2 gives 0.7, while adding first gives 0.6.
    for (AreaClockInterface* areaClock : areaClocks_) {
        const float scale = areaClock->TimeScaleFor(*this);
        if (areaClock->GetInnerBlend() != ClockBlend::Multiplicative) {
            timeScale_ = scale + timeScale_;
        } else {
            timeScale_ = scale * timeScale_;
        }
    }
    // Clamped after the area clocks, so one of them cannot push a non-rewindable timeline below 0
    // either.
    if (!rewindable_) timeScale_ = std::max(0.0f, timeScale_);
    if (timeScale_ != previousTimeScale_) {
        AdjustComponentTimelines();
        for (TimelineChild* child : children_)
            child->AdjustComponentTimelines();
    }
    const float delta = Timekeeper::UnscaledDeltaTime();
    // A frame of 0.02 at a scale of -0.5 gives a delta of -0.01: time_ moves back by that much
    // while unscaledTime_ still gains 0.02.
    deltaTime_ = delta * timeScale_;
    fixedDeltaTime_ = engine::Time::fixedDeltaTime() * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += delta;
    RecordSmoothDelta();
    TimelineBase::Update();
    // Runs after time_ has moved, so occurrences are compared with the new time. At a scale of 0
    // neither direction triggers.
    if (timeScale_ > 0.0f) {
        TriggerForwardOccurrences();
    } else if (timeScale_ < 0.0f) {
        TriggerBackwardOccurrences();
    }
}

void Timeline::RecordSmoothDelta() {
    // Paused frames are left out so that they do not pull the average towards 0.
    if (deltaTime_ == 0.0f) return;
    // While the ring fills, the write goes just past the newest entry: start 0 and count 3 write
    // index 3. Once full, smoothStart_ marks the oldest entry, which is overwritten before the
    // start moves on, wrapping from 4 to 0.
    if (smoothCount_ < smoothWindow) {
        smoothDeltas_[static_cast<std::size_t>((smoothStart_ + smoothCount_) % smoothWindow)] =
            deltaTime_;
        ++smoothCount_;
    } else {
        smoothDeltas_[static_cast<std::size_t>(smoothStart_)] = deltaTime_;
        smoothStart_ = (smoothStart_ + 1) % smoothWindow;
    }
}

// The tests are independent, so one change can send several messages, in the order below. Going
// from -1 to 0.5 ends the rewind and starts slow motion; going from 0.5 to 2 ends slow motion and
// starts acceleration. Slow motion lies strictly between 0 and 1, so a move from 0.5 to 0.3 sends
// nothing.
void Timeline::SendTimeStateMessages() {
    const float p = previousTimeScale_;
    const float c = timeScale_;
    if (p == c) return;
    engine::GameObject& object = gameObject();
    if (p != 0.0f && c == 0.0f) object.SendMessage(TimeStopsMessage);
    if (p == 0.0f && c != 0.0f) object.SendMessage(TimeStartsMessage);
    if (p >= 0.0f && c < 0.0f) object.SendMessage(RewindStartsMessage);
    if (p < 0.0f && c >= 0.0f) object.SendMessage(RewindEndsMessage);
    if ((p <= 0.0f || p >= 1.0f) && c > 0.0f && c < 1.0f)
        object.SendMessage(SlowMotionStartsMessage);
    if (p > 0.0f && p < 1.0f && (c <= 0.0f || c >= 1.0f)) object.SendMessage(SlowMotionEndsMessage);
    if (p <= 1.0f && c > 1.0f) object.SendMessage(AccelerationStartsMessage);
    if (p > 1.0f && c <= 1.0f) object.SendMessage(AccelerationEndsMessage);
}

std::shared_ptr<Occurrence> Timeline::Schedule(float time, bool repeatable,
                                               std::shared_ptr<Occurrence> occurrence) {
    // A time equal to time_ runs the action inside this call, and an exception from it reaches the
    // caller.
    schedule_.Schedule(occurrence, time, repeatable, time_, timeScale_);
    return occurrence;
}

std::shared_ptr<Occurrence> Timeline::DoOccurrence(bool repeatable,
                                                   std::shared_ptr<Occurrence> occurrence) {
    // Passing time_ unchanged matters: the schedule runs an occurrence at once only on exact
    // equality. At a negative scale it runs backwards.
    return Schedule(time_, repeatable, std::move(occurrence));
}

std::shared_ptr<Occurrence> Timeline::PlanOccurrence(bool repeatable,
                                                     std::shared_ptr<Occurrence> occurrence,
                                                     float delay) {
    // Written as a negated comparison so that a NaN delay is rejected too.
    if (!(delay > 0.0f)) {
        throw TimeControlException("PlanOccurrence: the delay must be positive, got " +
                                   std::to_string(delay));
    }
    return Schedule(time_ + delay, repeatable, std::move(occurrence));
}

std::shared_ptr<Occurrence> Timeline::RememberOccurrence(bool repeatable,
                                                         std::shared_ptr<Occurrence> occurrence,
                                                         float delay) {
    if (!(delay > 0.0f)) {
        throw TimeControlException("RememberOccurrence: the delay must be positive, got " +
                                   std::to_string(delay));
    }
    // A past time files the occurrence as done without running its forward action. Remembered 3
    // seconds back at time 10, it sits at 7 and is undone once time_ falls to 7 or below.
    return Schedule(time_ - delay, repeatable, std::move(occurrence));
}

void Timeline::Cancel(Occurrence& occurrence) {
    schedule_.Cancel(occurrence);
}

bool Timeline::TryCancel(Occurrence& occurrence) {
    return schedule_.TryCancel(occurrence);
}

// Nothing runs to make up for a move across the current time: at time 10, a pending occurrence
// moved from 12 to 9 simply becomes done. A NaN time is rejected before the cancel, so the old
// placement survives.
void Timeline::Reschedule(const std::shared_ptr<Occurrence>& occurrence, float time) {
    if (!occurrence) throw engine::NullReferenceException("Reschedule: the occurrence is null");
    // Schedule cancels the old placement first, so the occurrence is never held twice.
    Schedule(time, occurrence->GetRepeatable(), occurrence);
}

// The delay counts from the current time, not from the old placement: at time 10, a delay of 3
// gives 13 wherever the occurrence was. A delay of 0 is accepted and runs it at once.
void Timeline::Postpone(const std::shared_ptr<Occurrence>& occurrence, float delay) {
    Reschedule(occurrence, time_ + delay);
}

void Timeline::Prepone(const std::shared_ptr<Occurrence>& occurrence, float delay) {
    Reschedule(occurrence, time_ - delay);
}

std::shared_ptr<TwoWayOccurrence> Timeline::ScheduleTwoWay(float time, bool repeatable,
                                                           ForwardAction forward,
                                                           BackwardAction backward) {
    // Kept in a variable of its own type because Schedule returns only the base type.
    auto occurrence = std::make_shared<TwoWayOccurrence>(std::move(forward), std::move(backward));
    Schedule(time, repeatable, occurrence);
    return occurrence;
}

std::shared_ptr<TwoWayOccurrence> Timeline::DoTwoWay(bool repeatable, ForwardAction forward,
                                                     BackwardAction backward) {
    return ScheduleTwoWay(time_, repeatable, std::move(forward), std::move(backward));
}

std::shared_ptr<TwoWayOccurrence> Timeline::PlanTwoWay(bool repeatable, ForwardAction forward,
                                                       BackwardAction backward, float delay) {
    auto occurrence = std::make_shared<TwoWayOccurrence>(std::move(forward), std::move(backward));
    // The delay is checked in here, after the occurrence is built; on a bad delay the exception
    // discards it unscheduled.
    PlanOccurrence(repeatable, occurrence, delay);
    return occurrence;
}

std::shared_ptr<TwoWayOccurrence> Timeline::RememberTwoWay(bool repeatable, ForwardAction forward,
                                                           BackwardAction backward, float delay) {
    auto occurrence = std::make_shared<TwoWayOccurrence>(std::move(forward), std::move(backward));
    RememberOccurrence(repeatable, occurrence, delay);
    return occurrence;
}

std::shared_ptr<OneWayOccurrence> Timeline::ScheduleOneWay(float time, ForwardAction forward) {
    auto occurrence = std::make_shared<OneWayOccurrence>(std::move(forward));
    // Not repeatable, so rewinding past it removes it from the schedule and it does not run again
    // when time moves forward.
    Schedule(time, false, occurrence);
    return occurrence;
}

std::shared_ptr<OneWayOccurrence> Timeline::PlanOneWay(ForwardAction forward, float delay) {
    auto occurrence = std::make_shared<OneWayOccurrence>(std::move(forward));
    PlanOccurrence(false, occurrence, delay);
    return occurrence;
}

std::shared_ptr<OneWayOccurrence> Timeline::RememberOneWay(ForwardAction forward, float delay) {
    auto occurrence = std::make_shared<OneWayOccurrence>(std::move(forward));
    RememberOccurrence(false, occurrence, delay);
    return occurrence;
}

}  // namespace timecontrol
