#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// The root objects of one scene, in order. A root that leaves leaves a hole (each root knows its
// slot), so destroying one costs the same however many roots the scene has; holes are squeezed
// out once they are half the list.
class RootList {
  public:
    // Append the object as the last root.
    void PushBack(GameObject& object);
    // Take the object out; nothing happens when it is not in the list.
    void Remove(GameObject& object);

    int size() const noexcept { return static_cast<int>(live_); }
    bool empty() const noexcept { return live_ == 0; }
    // Return the last root, or null.
    GameObject* back() const noexcept { return entries_.empty() ? nullptr : entries_.back(); }
    // Return the roots in order.
    std::vector<GameObject*> ToVector() const;
    // Return the object's position among the roots, or -1.
    int IndexOf(const GameObject& object) const;
    // Move a root to the position (clamped to the valid range).
    void MoveTo(GameObject& object, int index);
    // Call visit(GameObject&) for every root in order until it returns true; return that root.
    template <class Visit>
    GameObject* FindIf(Visit&& visit) const {
        for (GameObject* object : entries_) {
            if (object != nullptr && visit(*object)) return object;
        }
        return nullptr;
    }

  private:
    std::size_t SlotOf(const GameObject& object) const noexcept;
    void Compact();

    std::vector<GameObject*> entries_;  // null for a hole; never ends in one
    std::size_t live_ = 0;
};

}  // namespace engine
