#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// The slot table behind weak handles. Every live Object owns one slot; freeing the object bumps
// the slot's generation, so an id taken earlier stops resolving even after the slot is reused.
// The table is process-wide and outlives runtimes, so a handle kept across a runtime reset
// still reads as null instead of naming an object of the new runtime.
class ObjectRegistry {
  public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names an object
    };

    // Give the object a slot and return its id.
    static Id Acquire(Object* object);
    // Free the object's slot; ids taken from it stop resolving.
    static void Release(Id id);
    // Return the object the id names, or null when it was freed.
    static Object* Resolve(Id id) noexcept {
        const auto& slots = Slots();
        if (id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Return how many objects hold a slot (for leak checks in tests).
    static int LiveCount() noexcept;
    // Return how many objects have been freed so far: a keeper of many handles need check
    // them again only when this changed.
    static std::uint64_t ReleaseCount() noexcept { return releases_; }
    // Return a fresh instance id: creation order, unique for the whole process.
    static std::int64_t NextInstanceId() noexcept;

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots() noexcept;

    inline static std::uint64_t releases_ = 0;
};

}  // namespace engine
