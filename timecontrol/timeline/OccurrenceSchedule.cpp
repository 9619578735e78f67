#include "timecontrol/timeline/OccurrenceSchedule.h"

#include <cmath>
#include <iterator>

#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"

namespace timecontrol {

OccurrenceSchedule::~OccurrenceSchedule() {
    for (Map* map : {&pending_, &done_}) {
        for (auto& entry : *map)
            entry.second->schedule_ = nullptr;
    }
}

void OccurrenceSchedule::Insert(const Pointer& occurrence, bool done) {
    occurrence->schedule_ = this;
    occurrence->done_ = done;
    MapOf(*occurrence).emplace(KeyOf(*occurrence), occurrence);
}

void OccurrenceSchedule::Remove(Occurrence& occurrence) {
    MapOf(occurrence).erase(KeyOf(occurrence));
    occurrence.schedule_ = nullptr;
    occurrence.done_ = false;
}

void OccurrenceSchedule::SetDone(Occurrence& occurrence, bool done) {
    if (occurrence.done_ == done) return;
    auto node = MapOf(occurrence).extract(KeyOf(occurrence));
    occurrence.done_ = done;
    MapOf(occurrence).insert(std::move(node));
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

void OccurrenceSchedule::TriggerForward(float now) {
    while (!pending_.empty()) {
        const auto next = pending_.begin();
        if (!(next->first.time <= now)) break;
        // Held here: the action may cancel its own occurrence.
        const Pointer occurrence = next->second;
        const std::uint64_t order = occurrence->order_;
        // A throwing action leaves its occurrence pending, to run again next time.
        occurrence->Forward();
        if (StillPlaced(*occurrence, order)) SetDone(*occurrence, true);
    }
}

void OccurrenceSchedule::TriggerBackward(float now) {
    while (!done_.empty()) {
        const auto last = std::prev(done_.end());
        if (!(last->first.time >= now)) break;
        const Pointer occurrence = last->second;
        const std::uint64_t order = occurrence->order_;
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
    return pending_.empty() ? nullptr : pending_.begin()->second.get();
}

Occurrence* OccurrenceSchedule::NextBackward() const noexcept {
    return done_.empty() ? nullptr : std::prev(done_.end())->second.get();
}

}  // namespace timecontrol
