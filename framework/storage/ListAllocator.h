#pragma once

#include <cstddef>
#include <new>

namespace orvo {

class NodeArena;

// Take list memory from the arena while its read is under way, else from the heap, marking
// which it is in a header that FreeArenaList reads. Defined with NodeArena.
void* AllocateArenaList(NodeArena* arena, std::size_t size);
void FreeArenaList(void* memory) noexcept;

// The allocator of a container node's list: the heap, or the arena of the read that made the
// node, for lists sized while the read is under way; a list that grows later goes to the heap.
// The node holds its arena, so arena lists need no freeing of their own.
template <typename T>
class ListAllocator {
  public:
    using value_type = T;

    ListAllocator() noexcept = default;
    explicit ListAllocator(NodeArena* arena) noexcept : arena_(arena) {}
    template <typename U>
    ListAllocator(const ListAllocator<U>& other) noexcept  // NOLINT: rebinding
        : arena_(other.arena_) {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= 8, "arena lists are aligned to 8 bytes only");
        if (!arena_) return static_cast<T*>(::operator new(count * sizeof(T)));
        return static_cast<T*>(AllocateArenaList(arena_, count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept {
        if (!arena_) {
            ::operator delete(memory);
        } else {
            FreeArenaList(memory);
        }
    }
    // Return the arena of the read that made the container, or null for the heap.
    NodeArena* Arena() const noexcept { return arena_; }
    // A copy of a container is a heap container, whatever the arena of the original.
    ListAllocator select_on_container_copy_construction() const noexcept { return {}; }

    template <typename U>
    bool operator==(const ListAllocator<U>& other) const noexcept {
        return arena_ == other.arena_;
    }

  private:
    template <typename U>
    friend class ListAllocator;

    NodeArena* arena_ = nullptr;
};

}  // namespace orvo
