/*
 * Keeps components sorted by instance id in one vector, where a removed entry stays as a hole
 * until it is refilled, popped or squeezed out. Insert notes the slot in the component, and Erase
 * reads it back through SlotOf, falling back to a binary search. Both keep first_ and live_ in
 * step with the vector.
 */
#include "engine/core/CreationOrderList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

// Holes keep their ids, so the binary search works across them. The result is the first entry with
// an id not below the given one, or entries_.size().
std::size_t CreationOrderList::Find(std::int64_t id) const noexcept {
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const Entry& entry, std::int64_t key) { return entry.id < key; });
    return static_cast<std::size_t>(it - entries_.begin());
}

void CreationOrderList::Insert(Component& component) {
    const std::int64_t id = component.GetInstanceID();
    std::size_t slot;
    if (entries_.empty() || id > entries_.back().id) {
        // New components come last: the common case costs a push.
        slot = entries_.size();
        entries_.push_back({id, &component});
    } else {
        slot = Find(id);
        // With ids 3, 5 (hole), 9, inserting 4 finds slot 1 and refills it; inserting 7 finds 9
        // live and takes the hole before it.
        if (entries_[slot].component == nullptr) {
            // Its own old hole, or a later one: either keeps the ids increasing.
            entries_[slot] = {id, &component};
        } else if (slot > 0 && entries_[slot - 1].component == nullptr) {
            entries_[--slot] = {id, &component};
        } else {
            // This shifts the later entries, whose noted slots go stale until Compact; SlotOf
            // copes by checking the hint.
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(slot), {id, &component});
        }
    }
    component.indexSlot_ = static_cast<std::uint32_t>(slot);
    ++live_;
    first_ = std::min(first_, slot);
}

std::size_t CreationOrderList::SlotOf(const Component& component) const noexcept {
    // The slot noted at insertion holds until a later insertion or a squeeze moves the entry.
    const std::size_t hint = component.indexSlot_;
    if (hint < entries_.size() && entries_[hint].component == &component) return hint;
    return Find(component.GetInstanceID());
}

bool CreationOrderList::Erase(const Component& component) {
    const std::size_t slot = SlotOf(component);
    if (slot == entries_.size() || entries_[slot].component != &component) return false;
    entries_[slot].component = nullptr;
    --live_;
    while (!entries_.empty() && entries_.back().component == nullptr)
        entries_.pop_back();
    if (slot == first_) {
        while (first_ < entries_.size() && entries_[first_].component == nullptr)
            ++first_;
    }
    first_ = std::min(first_, entries_.size());
    const std::size_t holes = entries_.size() - live_;
    // 17 holes among 33 entries trigger a squeeze, 17 among 34 do not.
    if (holes > 16 && holes * 2 > entries_.size()) Compact();
    return true;
}

void CreationOrderList::Compact() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].component->indexSlot_ = static_cast<std::uint32_t>(i);
    first_ = 0;
}

}  // namespace engine
