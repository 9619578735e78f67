#include "engine/core/ComponentAllocator.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Blocks are packed 8 bytes apart, not 16: a walk over many components reads no padding. A
// class needing 16-byte alignment has a size that is a multiple of 16, so its size class's
// blocks all lie on 16-byte boundaries of the (16-aligned) slab.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};

std::array<SizeClass, kClasses>& Classes() {
    static std::array<SizeClass, kClasses> classes;
    return classes;
}

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

void Refill(SizeClass& sizeClass, std::size_t blockBytes) {
    auto slab = std::make_unique<std::byte[]>(kSlabBytes);
    const std::size_t blocks = kSlabBytes / blockBytes;
    // Linked so that the first allocations take the lowest addresses, in order.
    for (std::size_t i = blocks; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab.get() + i * blockBytes);
        block->next = sizeClass.free;
        sizeClass.free = block;
    }
    sizeClass.slabs.push_back(std::move(slab));
}

}  // namespace

void* ComponentAllocator::Allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kMaxPooled) return ::operator new(bytes);
    const std::size_t index = ClassOf(bytes);
    SizeClass& sizeClass = Classes()[index];
    if (sizeClass.free == nullptr) Refill(sizeClass, (index + 1) * kGranule);
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    return block;
}

void ComponentAllocator::Free(void* pointer, std::size_t bytes) noexcept {
    if (pointer == nullptr) return;
    if (!kPooled || bytes == 0 || bytes > kMaxPooled) {
        ::operator delete(pointer);
        return;
    }
    SizeClass& sizeClass = Classes()[ClassOf(bytes)];
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = sizeClass.free;
    sizeClass.free = block;
}

}  // namespace engine
