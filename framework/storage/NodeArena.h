#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/storage/JsonKey.h"
#include "framework/storage/JsonNode.h"

namespace orvo {

// Memory for the nodes one read builds, their texts, keys and lists, taken from a few large
// blocks instead of one heap allocation each. Every node made here holds the arena through its
// control block; the arena frees its blocks when the reader and the last such node let go,
// whichever trees the nodes have moved to by then. Nodes are made by one thread (the reader's);
// they may be released on any, and lists that grow after the read take the heap.
class NodeArena {
  public:
    // Make an arena whose first block suits a read of about inputBytes.
    explicit NodeArena(std::size_t inputBytes);
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // End the read and release the reader's hold; the blocks go once no node made here is left.
    void Close();

    JsonObjectPtr MakeObject();
    JsonArrayPtr MakeArray();
    template <typename T>
    JsonNodePtr MakeValue(T value);
    // Make a String value whose text is copied into the arena.
    JsonNodePtr MakeString(std::string_view text);
    // Make a key for an object made here, its text copied into the arena when not inline.
    JsonKey MakeKey(std::string_view text);

    // While one lives on a thread, the nodes of the arena freed on that thread are counted
    // there and handed over together when it ends: a container coming down frees its subtree
    // without an atomic step per node. Only the outermost batch of a thread is active, and the
    // container that opens it holds the arena until it is itself freed.
    class ReleaseBatch {
      public:
        explicit ReleaseBatch(NodeArena* arena) noexcept;
        ~ReleaseBatch();
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;

      private:
        bool active_;
    };

    // The allocator through which the arena's nodes are made.
    template <typename T>
    class Allocator {
      public:
        using value_type = T;
        explicit Allocator(NodeArena* arena) : arena_(arena) {}
        template <typename U>
        Allocator(const Allocator<U>& other) : arena_(other.arena_) {}  // NOLINT: rebinding

        T* allocate(std::size_t count) {
            static_assert(alignof(T) <= kGranule, "arena pieces are aligned to the granule only");
            return static_cast<T*>(arena_->Allocate(count * sizeof(T)));
        }
        void deallocate(T*, std::size_t) { arena_->Release(); }
        // Construct here, inside the arena, which may use the arena-only value constructor.
        template <typename U, typename... Args>
        void construct(U* address, Args&&... args) {
            ::new (static_cast<void*>(address)) U(std::forward<Args>(args)...);
        }
        template <typename U>
        bool operator==(const Allocator<U>& other) const {
            return arena_ == other.arena_;
        }

      private:
        template <typename U>
        friend class Allocator;
        NodeArena* arena_;
    };

  private:
    friend void* AllocateArenaList(NodeArena* arena, std::size_t size);

    // Every piece is a multiple of this, so pieces stay aligned for the nodes.
    static constexpr std::size_t kGranule = 8;

    struct Block {
        Block* next;
        std::size_t size;
    };

    ~NodeArena();
    // Return memory for one node or text; each node holds one reference until it is freed.
    void* Allocate(std::size_t size) {
        void* memory = AllocateBytes(size);
        if (open_.load(std::memory_order_relaxed)) {
            ++made_;
        } else {
            references_.fetch_add(1, std::memory_order_relaxed);
        }
        return memory;
    }
    // Return memory that lives as long as the arena, for a node's text.
    void* AllocateBytes(std::size_t size) {
        size = (size + kGranule - 1) & ~(kGranule - 1);
        if (static_cast<std::size_t>(end_ - next_) < size) AddBlock(size);
        void* memory = next_;
        next_ += size;
        return memory;
    }
    // Start a new block with room for size bytes.
    void AddBlock(std::size_t size);
    void Release();
    // Let go of count references at once.
    void Release(std::size_t count);

    // While the read is under way the reader's hold counts for this many nodes, so that nodes
    // made then are counted without atomics; Close trades it for the nodes made.
    static constexpr std::size_t kReaderHold = std::numeric_limits<std::size_t>::max() / 4;

    std::atomic<std::size_t> references_{kReaderHold};
    std::atomic<bool> open_{true};
    std::size_t made_ = 0;
    Block* blocks_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlockSize_;
};

}  // namespace orvo
