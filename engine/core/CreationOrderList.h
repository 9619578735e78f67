#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Components kept in creation order (by instance id) with a constant-time first element. A
// removed component leaves a hole that keeps its id, so taking it out and putting it back (a
// pooled object switched off and on) refills its old place without moving the others; holes
// are squeezed out once they are half the list.
class CreationOrderList {
  public:
    // Put the component in its place by instance id.
    void Insert(Component& component);
    // Take the component out; return false when it was not in the list.
    bool Erase(const Component& component);
    // Return the earliest created component, or null.
    Component* First() const noexcept {
        return first_ < entries_.size() ? entries_[first_].component : nullptr;
    }
    // Call visit(Component*) for every component, in creation order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t i = first_; i < entries_.size(); ++i) {
            if (entries_[i].component != nullptr) visit(entries_[i].component);
        }
    }
    std::size_t size() const noexcept { return live_; }

  private:
    struct Entry {
        std::int64_t id;
        Component* component;  // null for a hole
    };

    std::size_t Find(std::int64_t id) const noexcept;
    std::size_t SlotOf(const Component& component) const noexcept;
    void Compact();

    std::vector<Entry> entries_;  // ids strictly increasing, holes included
    std::size_t first_ = 0;       // the first live entry; entries_.size() when there is none
    std::size_t live_ = 0;
};

}  // namespace engine
