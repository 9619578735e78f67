#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace timecontrol {

// One placement of an occurrence in a lane. The rank orders the lane: the lower, the sooner the
// trigger reaches it. The slot names the schedule's record of the occurrence; the entry is stale
// once that record no longer carries the placement the entry was made for.
struct OccurrenceEntry {
    float rank;
    std::uint32_t slot;
    std::uint64_t order;  // ties among equal ranks, lower first
};

// The placements one trigger walks, lowest rank first. A sorted run holds the lowest at its back
// and takes at no cost what arrives in trigger order (what one trigger hands the other). New
// placements are only appended: the next look at the front sorts them into the run when they
// are many against it, and pushes them on a heap when they are few. Removed placements stay as
// stale entries until they reach the front or until they are half of the lane, so every
// operation is logarithmic or amortised constant.
class OccurrenceLane {
  public:
    static bool Before(const OccurrenceEntry& a, const OccurrenceEntry& b) noexcept {
        return a.rank < b.rank || (a.rank == b.rank && a.order < b.order);
    }

    // Append a new placement.
    void Place(const OccurrenceEntry& entry) { staged_.push_back(entry); }
    // Add a placement handed over by the other trigger.
    void Add(const OccurrenceEntry& entry) {
        if (run_.empty() || Before(entry, run_.back())) {
            run_.push_back(entry);
        } else {
            HeapPush(entry);
        }
    }

    // Make room for entries in all: while the lane holds no more, no Add and no look at the
    // front allocates (the front is looked at where nothing may throw).
    void Reserve(std::size_t entries) {
        Grow(staged_, entries);
        Grow(run_, entries);
        Grow(heap_, entries);
        Grow(merged_, entries);
    }

    // Return the lowest live entry, dropping the stale ones before it; null when none is left.
    // Valid until the lane changes.
    template <class IsLive>
    const OccurrenceEntry* Front(const IsLive& isLive) noexcept {
        if (!staged_.empty()) Absorb();
        for (;;) {
            if (run_.empty() && heap_.empty()) return nullptr;
            frontInRun_ = heap_.empty() || (!run_.empty() && Before(run_.back(), heap_.front()));
            const OccurrenceEntry& front = frontInRun_ ? run_.back() : heap_.front();
            if (isLive(front)) return &front;
            PopFront();
            --stale_;
        }
    }
    // Remove the entry the latest Front returned.
    void PopFront() noexcept {
        if (frontInRun_) {
            run_.pop_back();
        } else {
            std::pop_heap(heap_.begin(), heap_.end(), After{});
            heap_.pop_back();
        }
    }

    // Count an entry that has just gone stale; drop them all once they are half of the lane.
    template <class IsLive>
    void MarkStale(const IsLive& isLive) {
        ++stale_;
        if (stale_ >= kSortMinimum && stale_ * 2 >= Size()) DropStale(isLive);
    }

    // Return the number of entries, stale ones included, and of live ones.
    std::size_t Size() const noexcept { return staged_.size() + run_.size() + heap_.size(); }
    std::size_t Live() const noexcept { return Size() - stale_; }

  private:
    // Fewer new placements are pushed on the heap: sorting them into a long run costs more.
    static constexpr std::size_t kSortMinimum = 32;

    // A type, not a function, so that the heap and sort calls inline it.
    struct After {
        bool operator()(const OccurrenceEntry& a, const OccurrenceEntry& b) const noexcept {
            return Before(b, a);
        }
    };

    static void Grow(std::vector<OccurrenceEntry>& entries, std::size_t count) {
        if (entries.capacity() < count) entries.reserve(std::max(count, entries.capacity() * 2));
    }

    void HeapPush(const OccurrenceEntry& entry) noexcept {
        heap_.push_back(entry);
        std::push_heap(heap_.begin(), heap_.end(), After{});
    }

    // Take the new placements in; allocates nothing within the reserved room.
    void Absorb() noexcept {
        if (staged_.size() >= kSortMinimum && staged_.size() * 4 >= run_.size()) {
            std::sort(staged_.begin(), staged_.end(), After{});
            merged_.resize(run_.size() + staged_.size());
            std::merge(run_.begin(), run_.end(), staged_.begin(), staged_.end(), merged_.begin(),
                       After{});
            run_.swap(merged_);
            merged_.clear();
        } else {
            for (const OccurrenceEntry& entry : staged_)
                HeapPush(entry);
        }
        staged_.clear();
    }

    template <class IsLive>
    void DropStale(const IsLive& isLive) {
        const auto dead = [&](const OccurrenceEntry& entry) { return !isLive(entry); };
        staged_.erase(std::remove_if(staged_.begin(), staged_.end(), dead), staged_.end());
        run_.erase(std::remove_if(run_.begin(), run_.end(), dead), run_.end());
        heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dead), heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), After{});
        stale_ = 0;
    }

    std::vector<OccurrenceEntry> staged_;  // new placements, in no order
    std::vector<OccurrenceEntry> run_;     // sorted, the lowest at the back
    std::vector<OccurrenceEntry> heap_;    // a heap with the lowest at the front
    std::vector<OccurrenceEntry> merged_;  // kept for its capacity
    std::size_t stale_ = 0;
    bool frontInRun_ = false;
};

}  // namespace timecontrol
