#include "timecontrol/timeline/OccurrenceSchedule.h"

#include <cmath>
#include <utility>

#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"

namespace timecontrol {

OccurrenceSchedule::~OccurrenceSchedule() {
    for (Slot& slot : slots_) {
        if (slot.occurrence) slot.occurrence->schedule_ = nullptr;
    }
}

std::uint32_t OccurrenceSchedule::TakeSlot(const Pointer& occurrence, std::uint64_t order) {
    if (freeSlots_.empty()) {
        slots_.push_back({occurrence, order});
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    const std::uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[slot] = {occurrence, order};
    return slot;
}

void OccurrenceSchedule::ReserveEntries(std::size_t entries) {
    pending_.Reserve(entries);
    done_.Reserve(entries);
}

void OccurrenceSchedule::Insert(const Pointer& occurrence, bool done) {
    // Moving between the lanes never adds to the entries: with room for all of them in each,
    // the triggers allocate nothing.
    ReserveEntries(pending_.Size() + done_.Size() + 1);
    occurrence->slot_ = TakeSlot(occurrence, occurrence->order_);
    occurrence->schedule_ = this;
    occurrence->done_ = done;
    if (done) {
        done_.Place(DoneEntry(*occurrence));
    } else {
        pending_.Place(PendingEntry(*occurrence));
    }
}

void OccurrenceSchedule::MarkStale(bool done) {
    if (done) {
        done_.MarkStale([this](const OccurrenceEntry& e) { return IsLiveDone(e); });
    } else {
        pending_.MarkStale([this](const OccurrenceEntry& e) { return IsLivePending(e); });
    }
}

void OccurrenceSchedule::Remove(Occurrence& occurrence) {
    Slot& slot = slots_[occurrence.slot_];
    // Released last: the occurrence may hold the only reference to what frees it.
    const Pointer held = std::move(slot.occurrence);
    slot.order = kFreeSlot;
    freeSlots_.push_back(occurrence.slot_);
    const bool done = occurrence.done_;
    occurrence.schedule_ = nullptr;
    occurrence.done_ = false;
    MarkStale(done);
}

void OccurrenceSchedule::SetDone(Occurrence& occurrence, bool done) {
    if (occurrence.done_ == done) return;
    OccurrenceLane& from = done ? pending_ : done_;
    const OccurrenceEntry* front =
        done ? pending_.Front([this](const OccurrenceEntry& e) { return IsLivePending(e); })
             : done_.Front([this](const OccurrenceEntry& e) { return IsLiveDone(e); });
    if (front != nullptr && front->slot == occurrence.slot_) {
        from.PopFront();
    } else {
        // The action placed something before it: its entry stays behind, stale under the old
        // slot (freed only now, so the new slot is another), and the occurrence moves on under
        // a new one.
        ReserveEntries(pending_.Size() + done_.Size() + 1);
        const std::uint32_t old = occurrence.slot_;
        const Pointer held = slots_[old].occurrence;
        occurrence.slot_ = TakeSlot(held, occurrence.order_);
        slots_[old] = {nullptr, kFreeSlot};
        freeSlots_.push_back(old);
        MarkStale(!done);
    }
    occurrence.done_ = done;
    if (done) {
        done_.Add(DoneEntry(occurrence));
    } else {
        pending_.Add(PendingEntry(occurrence));
    }
}

void OccurrenceSchedule::Schedule(const Pointer& occurrence, float time, bool repeatable, float now,
                                  float scale) {
    if (!occurrence) throw engine::NullReferenceException("Schedule: the occurrence is null");
    // A NaN would break the ordering the schedule is kept in.
    if (std::isnan(time)) throw engine::ArgumentException("Schedule: the time is NaN (time)");
    if (occurrence->schedule_ != nullptr) occurrence->schedule_->Remove(*occurrence);

    occurrence->time_ = time;
    occurrence->repeatable_ = repeatable;
    occurrence->scheduledTime_ = time;
    const std::uint64_t order = nextOrder_++;
    occurrence->order_ = order;

    if (time != now) {
        Insert(occurrence, time < now);
        return;
    }
    // Placed before it runs, so that what its action schedules in turn is ordered after it.
    const bool forward = scale >= 0.0f;
    Insert(occurrence, forward);
    try {
        if (forward) {
            occurrence->Forward();
        } else {
            occurrence->Backward();
        }
    } catch (...) {
        if (StillPlaced(*occurrence, order)) Remove(*occurrence);
        throw;
    }
}

void OccurrenceSchedule::Cancel(Occurrence& occurrence) {
    if (!Contains(occurrence)) {
        throw TimeControlException("Cancel: the occurrence is not scheduled on this timeline");
    }
    Remove(occurrence);
}

bool OccurrenceSchedule::TryCancel(Occurrence& occurrence) {
    if (!Contains(occurrence)) return false;
    Remove(occurrence);
    return true;
}

Occurrence* OccurrenceSchedule::Front(bool done) const noexcept {
    const OccurrenceEntry* front =
        done ? done_.Front([this](const OccurrenceEntry& e) { return IsLiveDone(e); })
             : pending_.Front([this](const OccurrenceEntry& e) { return IsLivePending(e); });
    return front == nullptr ? nullptr : slots_[front->slot].occurrence.get();
}

void OccurrenceSchedule::TriggerForward(float now) {
    const auto isLive = [this](const OccurrenceEntry& e) { return IsLivePending(e); };
    while (const OccurrenceEntry* next = pending_.Front(isLive)) {
        if (!(next->rank <= now)) break;
        // Held here: the action may cancel its own occurrence.
        const Pointer occurrence = slots_[next->slot].occurrence;
        const std::uint64_t order = next->order;
        // A throwing action leaves its occurrence pending, to run again next time.
        occurrence->Forward();
        if (StillPlaced(*occurrence, order)) SetDone(*occurrence, true);
    }
}

void OccurrenceSchedule::TriggerBackward(float now) {
    const auto isLive = [this](const OccurrenceEntry& e) { return IsLiveDone(e); };
    while (const OccurrenceEntry* last = done_.Front(isLive)) {
        if (!(last->rank <= -now)) break;
        const Pointer occurrence = slots_[last->slot].occurrence;
        const std::uint64_t order = ~last->order;
        occurrence->Backward();
        if (!StillPlaced(*occurrence, order)) continue;
        if (occurrence->repeatable_) {
            SetDone(*occurrence, false);
        } else {
            Remove(*occurrence);
        }
    }
}

Occurrence* OccurrenceSchedule::NextForward() const noexcept {
    return Front(false);
}

Occurrence* OccurrenceSchedule::NextBackward() const noexcept {
    return Front(true);
}

}  // namespace timecontrol
