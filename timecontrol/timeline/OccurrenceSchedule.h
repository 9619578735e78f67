#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "timecontrol/timeline/Occurrence.h"
#include "timecontrol/timeline/OccurrenceLane.h"

namespace timecontrol {

// The occurrences of one timeline, split into those still to run (pending) and those that ran
// and may be undone (done), each ordered by time and, among equal times, scheduling order. Time
// advancing runs pending ones in that order; time running back undoes done ones in the reverse
// order. Scheduling, cancelling and moving are logarithmic in the number of occurrences (or
// amortised constant); a trigger costs that per occurrence it runs.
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
    bool HasPending() const noexcept { return pending_.Live() > 0; }
    bool HasDone() const noexcept { return done_.Live() > 0; }
    int Count() const noexcept { return static_cast<int>(slots_.size() - freeSlots_.size()); }

  private:
    // What the schedule holds of one scheduled occurrence; a free record has no occurrence.
    struct Slot {
        Pointer occurrence;
        std::uint64_t order;  // of its current placement; kFreeSlot when free
    };
    static constexpr std::uint64_t kFreeSlot = ~std::uint64_t{0};

    // Pending entries rank by time and order; done ones by the negated time and order, so that
    // the backward trigger reaches the latest first and equal times in reverse order.
    static OccurrenceEntry PendingEntry(const Occurrence& occurrence) noexcept {
        return {occurrence.scheduledTime_, occurrence.slot_, occurrence.order_};
    }
    static OccurrenceEntry DoneEntry(const Occurrence& occurrence) noexcept {
        return {-occurrence.scheduledTime_, occurrence.slot_, ~occurrence.order_};
    }
    bool IsLivePending(const OccurrenceEntry& entry) const noexcept {
        return slots_[entry.slot].order == entry.order;
    }
    bool IsLiveDone(const OccurrenceEntry& entry) const noexcept {
        return slots_[entry.slot].order == ~entry.order;
    }
    // Return whether the occurrence is still where it was placed with order.
    bool StillPlaced(const Occurrence& occurrence, std::uint64_t order) const noexcept {
        return occurrence.schedule_ == this && occurrence.order_ == order;
    }
    Occurrence* Front(bool done) const noexcept;
    void ReserveEntries(std::size_t entries);
    std::uint32_t TakeSlot(const Pointer& occurrence, std::uint64_t order);
    void Insert(const Pointer& occurrence, bool done);
    void Remove(Occurrence& occurrence);
    // Move the occurrence at the front of its lane to the other lane.
    void SetDone(Occurrence& occurrence, bool done);
    void MarkStale(bool done);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Mutable: looking at the front drops the stale entries before it.
    mutable OccurrenceLane pending_;
    mutable OccurrenceLane done_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace timecontrol
