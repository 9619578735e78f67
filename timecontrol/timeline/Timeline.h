#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoroutineHandle.h"
#include "engine/core/Handle.h"
#include "timecontrol/clocks/TimeScaleKind.h"
#include "timecontrol/timeline/AreaClockInterface.h"
#include "timecontrol/timeline/Occurrence.h"
#include "timecontrol/timeline/OccurrenceSchedule.h"
#include "timecontrol/timeline/TimelineBase.h"
#include "timecontrol/timeline/TimelineMode.h"

namespace timecontrol {

class Clock;
class TimelineChild;

// The time of one game object: it follows a clock (a global clock by key or the object's local
// clock), combines the scale with the area clocks it is in, and keeps its own delta, fixed delta
// and time, which run backwards at a negative scale. It drives the object's component
// timelines, runs its occurrences and tells the object's components when time stops, starts,
// rewinds, slows or speeds up.
class Timeline : public TimelineBase {
  public:
    static constexpr int smoothWindow = 5;

    // Names of the messages sent to the object's components when the scale crosses a bound.
    static constexpr const char* TimeStopsMessage = "OnStopTime";
    static constexpr const char* TimeStartsMessage = "OnStartTime";
    static constexpr const char* RewindStartsMessage = "OnStartRewind";
    static constexpr const char* RewindEndsMessage = "OnStopRewind";
    static constexpr const char* SlowMotionStartsMessage = "OnStartSlowDown";
    static constexpr const char* SlowMotionEndsMessage = "OnStopSlowDown";
    static constexpr const char* AccelerationStartsMessage = "OnStartAccelerate";
    static constexpr const char* AccelerationEndsMessage = "OnStopAccelerate";

    Timeline() = default;
    ~Timeline() override;

    Timeline* GetTimeline() const override { return const_cast<Timeline*>(this); }

    // Time of the current frame.
    float GetTimeScale() const noexcept { return timeScale_; }
    // Store the scale; the next frame step overwrites it.
    void SetTimeScale(float timeScale) noexcept { timeScale_ = timeScale; }
    // Return the scale before the latest frame step.
    float GetPreviousTimeScale() const noexcept { return previousTimeScale_; }
    float GetDeltaTime() const noexcept { return deltaTime_; }
    void SetDeltaTime(float deltaTime) noexcept { deltaTime_ = deltaTime; }
    float GetFixedDeltaTime() const noexcept { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float fixedDeltaTime) noexcept { fixedDeltaTime_ = fixedDeltaTime; }
    float GetTime() const noexcept { return time_; }
    void SetTime(float time) noexcept { time_ = time; }
    float GetUnscaledTime() const noexcept { return unscaledTime_; }
    void SetUnscaledTime(float time) noexcept { unscaledTime_ = time; }
    // Return the delta averaged with the last non-zero deltas.
    float GetSmoothDeltaTime() const;
    TimeScaleKind GetTimeScaleKind() const;

    // Clock.
    TimelineMode GetMode() const noexcept { return mode_; }
    // Set the mode; the clock is looked up again.
    void SetMode(TimelineMode mode);
    const std::string& GetGlobalClockKey() const noexcept { return globalClockKey_; }
    // Set the global clock key; the clock is looked up again.
    void SetGlobalClockKey(std::string key);
    // Return the cached clock, looking it up when missing or destroyed.
    Clock* GetClock();
    // Look the clock up by mode; a missing one raises TimeControlException.
    virtual Clock* FindClock();

    // Recording.
    bool GetRewindable() const noexcept { return rewindable_; }
    // Set whether the timeline may run backwards (when not, its scale never goes below 0 and
    // it records nothing). The particle system timeline's kind depends on it, so one is built
    // again.
    void SetRewindable(bool rewindable);
    float GetRecordingDuration() const noexcept { return recordingDuration_; }
    // Set the seconds of history the recorders keep; the recorder timeline starts afresh.
    void SetRecordingDuration(float seconds);

    // Area clocks and children.
    // Return the area clocks that contain the object, in order of entry. Area clocks add and
    // remove themselves.
    std::vector<AreaClockInterface*>& GetAreaClocks() noexcept { return areaClocks_; }
    // Ask the area clock to release this timeline.
    virtual void ReleaseFrom(AreaClockInterface& areaClock);
    // Leave every area clock.
    virtual void ReleaseFromAll();
    const std::vector<TimelineChild*>& GetChildren() const noexcept { return children_; }
    void AddChild(TimelineChild& child);
    void RemoveChild(TimelineChild& child);

    // Start a coroutine on this component that ends once the timeline's own time has advanced by
    // seconds: a pause holds it, slow motion stretches it, rewinding moves it further away.
    engine::CoroutineHandle WaitForSeconds(float seconds);

    // Occurrences.
    // Schedule at time (see OccurrenceSchedule::Schedule); return the occurrence.
    virtual std::shared_ptr<Occurrence> Schedule(float time, bool repeatable,
                                                 std::shared_ptr<Occurrence> occurrence);
    // Schedule at the current time: the occurrence runs during the call.
    std::shared_ptr<Occurrence> DoOccurrence(bool repeatable,
                                             std::shared_ptr<Occurrence> occurrence);
    // Schedule delay seconds ahead; a delay not above 0 raises TimeControlException.
    std::shared_ptr<Occurrence> PlanOccurrence(bool repeatable,
                                               std::shared_ptr<Occurrence> occurrence, float delay);
    // Schedule delay seconds in the past, as if it had happened then: rewinding to that time
    // undoes it. A delay not above 0 raises TimeControlException.
    std::shared_ptr<Occurrence> RememberOccurrence(bool repeatable,
                                                   std::shared_ptr<Occurrence> occurrence,
                                                   float delay);
    // Remove a scheduled occurrence without running it; not scheduled here raises
    // TimeControlException.
    void Cancel(Occurrence& occurrence);
    // Cancel when scheduled here; return whether it was.
    bool TryCancel(Occurrence& occurrence);
    // Move an occurrence to time: a cancel, then a schedule (which runs it at the current time).
    void Reschedule(const std::shared_ptr<Occurrence>& occurrence, float time);
    void Postpone(const std::shared_ptr<Occurrence>& occurrence, float delay);
    void Prepone(const std::shared_ptr<Occurrence>& occurrence, float delay);
    void TriggerForwardOccurrences() {
        if (schedule_.HasPending()) schedule_.TriggerForward(time_);
    }
    void TriggerBackwardOccurrences() {
        if (schedule_.HasDone()) schedule_.TriggerBackward(time_);
    }
    const OccurrenceSchedule& GetOccurrences() const noexcept { return schedule_; }

    std::shared_ptr<TwoWayOccurrence> ScheduleTwoWay(float time, bool repeatable,
                                                     ForwardAction forward,
                                                     BackwardAction backward);
    std::shared_ptr<TwoWayOccurrence> DoTwoWay(bool repeatable, ForwardAction forward,
                                               BackwardAction backward);
    std::shared_ptr<TwoWayOccurrence> PlanTwoWay(bool repeatable, ForwardAction forward,
                                                 BackwardAction backward, float delay);
    std::shared_ptr<TwoWayOccurrence> RememberTwoWay(bool repeatable, ForwardAction forward,
                                                     BackwardAction backward, float delay);
    std::shared_ptr<OneWayOccurrence> ScheduleOneWay(float time, ForwardAction forward);
    std::shared_ptr<OneWayOccurrence> PlanOneWay(ForwardAction forward, float delay);
    std::shared_ptr<OneWayOccurrence> RememberOneWay(ForwardAction forward, float delay);
    template <class T>
    std::shared_ptr<StatefulOccurrence<T>> ScheduleWithState(float time, bool repeatable,
                                                             StateForwardFunc<T> forward,
                                                             StateBackwardAction<T> backward) {
        auto occurrence = MakeStateful<T>(std::move(forward), std::move(backward));
        Schedule(time, repeatable, occurrence);
        return occurrence;
    }
    template <class T>
    std::shared_ptr<StatefulOccurrence<T>> DoWithState(bool repeatable, StateForwardFunc<T> forward,
                                                       StateBackwardAction<T> backward) {
        auto occurrence = MakeStateful<T>(std::move(forward), std::move(backward));
        DoOccurrence(repeatable, occurrence);
        return occurrence;
    }
    template <class T>
    std::shared_ptr<StatefulOccurrence<T>> PlanWithState(bool repeatable,
                                                         StateForwardFunc<T> forward,
                                                         StateBackwardAction<T> backward,
                                                         float delay) {
        auto occurrence = MakeStateful<T>(std::move(forward), std::move(backward));
        PlanOccurrence(repeatable, occurrence, delay);
        return occurrence;
    }
    template <class T>
    std::shared_ptr<StatefulOccurrence<T>> RememberWithState(bool repeatable,
                                                             StateForwardFunc<T> forward,
                                                             StateBackwardAction<T> backward,
                                                             float delay) {
        auto occurrence = MakeStateful<T>(std::move(forward), std::move(backward));
        RememberOccurrence(repeatable, occurrence, delay);
        return occurrence;
    }

    // Engine messages.
    void Update() override;
    void OnDisable() override;

  protected:
    void OnStartOrReEnable() override;
    // Send the time-state messages for the change the previous frame step made.
    virtual void SendTimeStateMessages();
    // Keep a non-zero delta among the last smoothWindow ones.
    virtual void RecordSmoothDelta();

  private:
    template <class T>
    static std::shared_ptr<StatefulOccurrence<T>> MakeStateful(StateForwardFunc<T> forward,
                                                               StateBackwardAction<T> backward) {
        return std::make_shared<StatefulOccurrence<T>>(std::move(forward), std::move(backward));
    }
    void UnregisterFromClock();

    // The fields the frame step reads come first, so they share cache lines.
    float timeScale_ = 1.0f;
    float previousTimeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.0f;
    float time_ = 0.0f;
    float unscaledTime_ = 0.0f;
    bool rewindable_ = true;
    TimelineMode mode_ = TimelineMode::Local;
    engine::Handle<Clock> clock_;
    int smoothStart_ = 0;
    int smoothCount_ = 0;
    // The last non-zero deltas, oldest first from smoothStart_: a fixed ring, so the frame
    // step allocates nothing.
    std::array<float, smoothWindow> smoothDeltas_{};
    std::vector<AreaClockInterface*> areaClocks_;
    std::vector<TimelineChild*> children_;
    OccurrenceSchedule schedule_;
    std::string globalClockKey_;
    float recordingDuration_ = 30.0f;
};

}  // namespace timecontrol
