#pragma once

#include <cstddef>

namespace engine {

// Storage for components, by size class, in slabs. Components of one class made one after
// another sit side by side, so a phase walking them reads memory in order instead of hopping
// between game objects, transforms and vectors. Main thread only, like all object creation.
// Sanitizer builds use the global allocator, so freed components stay visible to them.
class ComponentAllocator {
  public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* pointer, std::size_t bytes) noexcept;
};

}  // namespace engine
