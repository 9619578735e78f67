#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/recording/RecorderInterface.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Gives state that the engine cannot run backwards a history. While the owning timeline runs
// forwards it takes a snapshot once per recording interval, keeping the last recording
// duration's worth; while its scale is negative it walks back through them, applying the
// interpolation of the two snapshots around the timeline's time; at scale 0 it holds. What a
// snapshot holds is up to the concrete recorder.
template <class TComponent, class TSnapshot>
class RecorderTimeline : public ComponentTimeline<TComponent>, public RecorderInterface {
  public:
    using Modifier = std::function<TSnapshot(const TSnapshot& snapshot, float time)>;

    // More snapshots than this per history is a data error (about nine hours at the default
    // interval), refused before it becomes an allocation.
    static constexpr int MaxCapacity = 1 << 16;

    RecorderTimeline(Timeline* timeline, TComponent* component)
        : ComponentTimeline<TComponent>(timeline, component) {}

    // Starting or re-enabling discards the history.
    void OnStartOrReEnable() override { Reset(); }
    // Record while the scale is positive, rewind while it is negative, hold at 0.
    void Update() override;

    // Return the state at fraction t (any t >= 0) of the way from one snapshot to the other.
    virtual TSnapshot LerpSnapshots(const TSnapshot& from, const TSnapshot& to, float t) = 0;
    // Return the current state.
    virtual TSnapshot CopySnapshot() = 0;
    // Set the state to the snapshot's.
    virtual void ApplySnapshot(const TSnapshot& snapshot) = 0;

    // Empty the history and, when the timeline is rewindable, take one snapshot at once. A
    // rewind in progress goes on from the new history: it holds where it is once that is used
    // up, and does not report an exhaustion it has already reported. A duration shorter than
    // the interval, an interval not above 0 or a history longer than MaxCapacity raise
    // TimeControlException and keep the old history.
    void Reset() override;
    // Replace every recorded snapshot by the modifier's result for it (not the pair being
    // interpolated).
    virtual void ModifySnapshots(const Modifier& modifier);
    int EstimateMemoryUsage() const override {
        const Timeline& owner = this->timeline();
        return EstimateMemoryUsage(owner.GetRecordingDuration(), owner.GetRecordingInterval());
    }
    // Return the bytes a full history of these settings takes.
    static int EstimateMemoryUsage(float duration, float interval);
    // Return whether a rewind has no earlier snapshot left.
    bool IsRewindExhausted() const noexcept { return !canRewind_; }

    const std::vector<TSnapshot>& GetSnapshots() const noexcept { return snapshots_; }
    const std::vector<float>& GetTimes() const noexcept { return times_; }
    int GetCapacity() const noexcept { return capacity_; }

  protected:
    // Return the current state as a snapshot records it; the physics timelines give a body that
    // time holds or rewinds the motion it resumes with.
    virtual TSnapshot RecordedState() { return CopySnapshot(); }
    // Begin a rewind from the current state towards the newest snapshot.
    void BeginRewind(const Timeline& owner);
    // The steps take the owning timeline, resolved once per frame.
    void Progress(const Timeline& owner);
    void Playback(const Timeline& owner);
    void Record(const Timeline& owner);
    // Make the newest snapshot the older end of the pair, first popping it into the newer end
    // when pop; return whether an older end exists.
    bool LoadPair(bool pop);

    // The rewind state, which the physics timelines drive with their own frame step.
    float lastTimeScale_ = 1.0f;
    bool canRewind_ = false;
    TSnapshot laterSnapshot_{};
    float laterTime_ = 0.0f;
    TSnapshot interpolatedSnapshot_{};
    // The rewind in progress has sent the rewind-exhausted message: a reset that gives it a new
    // history to use up must not send it again.
    bool exhaustionReported_ = false;

  private:
    std::vector<TSnapshot> snapshots_;
    std::vector<float> times_;
    int capacity_ = 0;
    float recordTimer_ = 0.0f;
    TSnapshot earlierSnapshot_{};
    float earlierTime_ = 0.0f;
};

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::Update() {
    const Timeline& owner = this->timeline();
    const float scale = owner.GetTimeScale();
    if (scale < 0.0f && lastTimeScale_ >= 0.0f) {
        exhaustionReported_ = false;
        BeginRewind(owner);
    }
    if (scale > 0.0f) {
        Progress(owner);
    } else if (scale < 0.0f) {
        Playback(owner);
    }
    lastTimeScale_ = scale;
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::BeginRewind(const Timeline& owner) {
    laterSnapshot_ = RecordedState();
    laterTime_ = owner.GetTime();
    interpolatedSnapshot_ = laterSnapshot_;
    canRewind_ = LoadPair(false);
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::Progress(const Timeline& owner) {
    if (recordTimer_ >= owner.GetRecordingInterval()) {
        Record(owner);
        recordTimer_ = 0.0f;
    }
    recordTimer_ += owner.GetDeltaTime();
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::Record(const Timeline& owner) {
    if (!owner.GetRewindable()) return;
    if (static_cast<int>(snapshots_.size()) >= capacity_) {
        if (snapshots_.empty()) return;  // capacity 0: not reset yet
        snapshots_.erase(snapshots_.begin());
        times_.erase(times_.begin());
    }
    snapshots_.push_back(RecordedState());
    times_.push_back(owner.GetTime());
    canRewind_ = true;
}

template <class TComponent, class TSnapshot>
bool RecorderTimeline<TComponent, TSnapshot>::LoadPair(bool pop) {
    if (pop) {
        if (snapshots_.empty()) return false;
        laterSnapshot_ = snapshots_.back();
        laterTime_ = times_.back();
        snapshots_.pop_back();
        times_.pop_back();
    }
    if (snapshots_.empty()) return false;
    earlierSnapshot_ = snapshots_.back();
    earlierTime_ = times_.back();
    return true;
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::Playback(const Timeline& owner) {
    if (!canRewind_) return;
    const float time = owner.GetTime();
    if (time <= earlierTime_) {
        canRewind_ = LoadPair(true);
        if (!canRewind_) {
            interpolatedSnapshot_ = earlierSnapshot_;
            ApplySnapshot(interpolatedSnapshot_);
            if (!exhaustionReported_) {
                exhaustionReported_ = true;
                owner.gameObject().SendMessage(RewindExhaustedMessage);
            }
            return;
        }
    }
    // Two snapshots of one time (a reset taken at the moment a rewind begins) enclose no span:
    // the older one applies, instead of a 0/0 factor.
    const float span = laterTime_ - earlierTime_;
    const float factor = span != 0.0f ? (laterTime_ - time) / span : 1.0f;
    interpolatedSnapshot_ = LerpSnapshots(laterSnapshot_, earlierSnapshot_, factor);
    ApplySnapshot(interpolatedSnapshot_);
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::Reset() {
    // A rewind in progress keeps its phase; otherwise the next negative scale begins one.
    const bool rewinding = lastTimeScale_ < 0.0f;
    if (!rewinding) lastTimeScale_ = 1.0f;
    const Timeline& owner = this->timeline();
    const float duration = owner.GetRecordingDuration();
    const float interval = owner.GetRecordingInterval();
    if (duration < interval) {
        throw TimeControlException("Recorder on '" + owner.name() + "': the recording duration " +
                                   std::to_string(duration) +
                                   " must not be shorter than the recording interval " +
                                   std::to_string(interval));
    }
    if (interval <= 0.0f) {
        throw TimeControlException("Recorder on '" + owner.name() +
                                   "': the recording interval must be positive, got " +
                                   std::to_string(interval));
    }
    const float ratio = duration / interval;
    if (!(ratio <= static_cast<float>(MaxCapacity))) {
        throw TimeControlException("Recorder on '" + owner.name() +
                                   "': " + std::to_string(duration) + " s at intervals of " +
                                   std::to_string(interval) + " s is more than " +
                                   std::to_string(MaxCapacity) + " snapshots");
    }
    snapshots_.clear();
    times_.clear();
    capacity_ = engine::Mathf::CeilToInt(ratio);
    snapshots_.reserve(static_cast<std::size_t>(capacity_));
    times_.reserve(static_cast<std::size_t>(capacity_));
    recordTimer_ = 0.0f;
    Record(owner);
    // The pair and the snapshot applied last belong to the discarded history.
    if (rewinding) BeginRewind(owner);
}

template <class TComponent, class TSnapshot>
void RecorderTimeline<TComponent, TSnapshot>::ModifySnapshots(const Modifier& modifier) {
    for (std::size_t i = 0; i < snapshots_.size(); ++i)
        snapshots_[i] = modifier(snapshots_[i], times_[i]);
}

template <class TComponent, class TSnapshot>
int RecorderTimeline<TComponent, TSnapshot>::EstimateMemoryUsage(float duration, float interval) {
    const float ratio = duration / interval;
    if (!(ratio > 0.0f) || ratio > static_cast<float>(MaxCapacity)) return 0;
    const int count = engine::Mathf::CeilToInt(ratio);
    int slots = 1;
    while (slots < count)
        slots *= 2;
    return count * static_cast<int>(sizeof(TSnapshot)) + slots * static_cast<int>(sizeof(void*));
}

}  // namespace timecontrol
