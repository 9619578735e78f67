#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "timecontrol/timeline/Occurrence.h"

namespace timecontrol {

// The occurrences of one timeline, split into those still to run (pending) and those that ran
// and may be undone (done), each ordered by time and, among equal times, scheduling order. Time
// advancing runs pending ones in that order; time running back undoes done ones in the reverse
// order. Every operation is logarithmic in the number of occurrences.
class OccurrenceSchedule {
  public:
    using Pointer = std::shared_ptr<Occurrence>;

    OccurrenceSchedule() = default;
    OccurrenceSchedule(const OccurrenceSchedule&) = delete;
    OccurrenceSchedule& operator=(const OccurrenceSchedule&) = delete;
    // Leaves every held occurrence unscheduled.
    ~OccurrenceSchedule();

    // Place the occurrence at time, given the timeline's current time and scale. At the current
    // time it runs at once (forwards at a scale of 0 or more, otherwise backwards); in the past
    // it counts as done, in the future as pending. An occurrence already scheduled (here or on
    // another timeline) is cancelled first. A NaN time raises ArgumentException; when the
    // action run at once throws, the occurrence is not scheduled.
    void Schedule(const Pointer& occurrence, float time, bool repeatable, float now, float scale);
    // Remove a scheduled occurrence without running anything; not held here raises
    // TimeControlException.
    void Cancel(Occurrence& occurrence);
    // Cancel when held here; return whether it was.
    bool TryCancel(Occurrence& occurrence);
    bool Contains(const Occurrence& occurrence) const noexcept {
        return occurrence.schedule_ == this;
    }

    // Run, in ascending order, every pending occurrence due at time now.
    void TriggerForward(float now);
    // Undo, in descending order, every done occurrence at or after time now; repeatable ones
    // become pending again, the others leave the schedule.
    void TriggerBackward(float now);

    // Return the next occurrence to run forwards and the next to undo, or null.
    Occurrence* NextForward() const noexcept;
    Occurrence* NextBackward() const noexcept;
    bool HasPending() const noexcept { return !pending_.empty(); }
    bool HasDone() const noexcept { return !done_.empty(); }
    int Count() const noexcept { return static_cast<int>(pending_.size() + done_.size()); }

  private:
    struct Key {
        float time;
        std::uint64_t order;
    };
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const noexcept {
            return a.time < b.time || (a.time == b.time && a.order < b.order);
        }
    };
    using Map = std::map<Key, Pointer, KeyLess>;

    static Key KeyOf(const Occurrence& occurrence) noexcept {
        return {occurrence.scheduledTime_, occurrence.order_};
    }
    Map& MapOf(const Occurrence& occurrence) noexcept {
        return occurrence.done_ ? done_ : pending_;
    }
    // Return whether the occurrence is still where it was placed with order.
    bool StillPlaced(const Occurrence& occurrence, std::uint64_t order) const noexcept {
        return occurrence.schedule_ == this && occurrence.order_ == order;
    }
    void Insert(const Pointer& occurrence, bool done);
    void Remove(Occurrence& occurrence);
    // Move a held occurrence between pending and done without allocating.
    void SetDone(Occurrence& occurrence, bool done);

    Map pending_;
    Map done_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace timecontrol
