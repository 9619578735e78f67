/*
 * Stores a scene's roots in an array where each root remembers its own slot, so removal only has
 * to blank an entry. Slots and positions differ while holes exist, so the methods that deal in
 * positions either count live entries or compact first. The last entry is kept non-null, which is
 * what lets back() return it directly.
 */
#include "engine/core/RootList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// The entry is compared as well, because rootSlot_ is not reset when a root leaves; the list size
// means not found.
std::size_t RootList::SlotOf(const GameObject& object) const noexcept {
    const std::size_t slot = object.rootSlot_;
    return slot < entries_.size() && entries_[slot] == &object ? slot : entries_.size();
}

void RootList::PushBack(GameObject& object) {
    object.rootSlot_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(&object);
    ++live_;
}

void RootList::Remove(GameObject& object) {
    const std::size_t slot = SlotOf(object);
    if (slot == entries_.size()) return;
    entries_[slot] = nullptr;
    --live_;
    while (!entries_.empty() && entries_.back() == nullptr)
        entries_.pop_back();
    const std::size_t holes = entries_.size() - live_;
    // Of 40 entries, 20 holes are left alone and 21 trigger the squeeze.
    if (holes > 16 && holes * 2 > entries_.size()) Compact();
}

std::vector<GameObject*> RootList::ToVector() const {
    std::vector<GameObject*> roots;
    roots.reserve(live_);
    for (GameObject* object : entries_) {
        if (object != nullptr) roots.push_back(object);
    }
    return roots;
}

int RootList::IndexOf(const GameObject& object) const {
    const std::size_t slot = SlotOf(object);
    if (slot == entries_.size()) return -1;
    return static_cast<int>(std::count_if(entries_.begin(),
                                          entries_.begin() + static_cast<std::ptrdiff_t>(slot),
                                          [](const GameObject* o) { return o != nullptr; }));
}

void RootList::MoveTo(GameObject& object, int index) {
    if (SlotOf(object) == entries_.size()) return;
    // Makes slots equal positions and refreshes rootSlot_ for the erase below.
    Compact();
    entries_.erase(entries_.begin() + object.rootSlot_);
    // Clamped after the erase: with three roots, index 10 becomes 2, the last place.
    const int clamped = std::clamp(index, 0, static_cast<int>(entries_.size()));
    entries_.insert(entries_.begin() + clamped, &object);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->rootSlot_ = static_cast<std::uint32_t>(i);
}

void RootList::Compact() {
    std::erase(entries_, nullptr);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->rootSlot_ = static_cast<std::uint32_t>(i);
}

}  // namespace engine
