#include "framework/storage/NodeArena.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace orvo {
namespace {

// A node with its control block takes about 80 bytes per 20 bytes of JSON text or 6 bytes of
// binary data; the first block is sized for that, the next ones double up to the cap.
constexpr std::size_t kMinBlockSize = 1024;
constexpr std::size_t kMaxBlockSize = 64 * 1024;
constexpr std::size_t kBytesPerInputByte = 4;
constexpr std::size_t kBlockHeader = 16;
// Full-size blocks of finished reads are kept for the next reads up to this many bytes: handed
// back, they let the heap return its top pages to the system, and every read then faults them
// in again (which cost more than the read itself for inputs of tens of KiB).
constexpr std::size_t kKeptBlockBytes = 8 * 1024 * 1024;

// The kept blocks, shared by all threads (the last node of a tree may go on any).
struct KeptBlocks {
    std::mutex mutex;
    void* head = nullptr;
    std::size_t bytes = 0;
};

KeptBlocks& Kept() {
    // Never destroyed: trees in static storage may be released after it would be.
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

void* TakeKeptBlock() {
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    void* block = kept.head;
    if (block) {
        std::memcpy(&kept.head, block, sizeof(void*));
        kept.bytes -= kMaxBlockSize;
    }
    return block;
}

// Keep the block, or return false when enough are kept.
bool KeepBlock(void* block) {
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    if (kept.bytes + kMaxBlockSize > kKeptBlockBytes) return false;
    std::memcpy(block, &kept.head, sizeof(void*));
    kept.head = block;
    kept.bytes += kMaxBlockSize;
    return true;
}

}  // namespace

NodeArena::NodeArena(std::size_t inputBytes)
    : nextBlockSize_(std::clamp(inputBytes * kBytesPerInputByte, kMinBlockSize, kMaxBlockSize)) {}

NodeArena::~NodeArena() {
    while (blocks_) {
        Block* next = blocks_->next;
        if (blocks_->size != kMaxBlockSize || !KeepBlock(blocks_)) ::operator delete(blocks_);
        blocks_ = next;
    }
}

void NodeArena::AddBlock(std::size_t size) {
    std::size_t blockSize = std::max(nextBlockSize_, kBlockHeader + size);
    void* memory = blockSize <= kMaxBlockSize ? TakeKeptBlock() : nullptr;
    if (memory) {
        blockSize = kMaxBlockSize;
    } else {
        memory = ::operator new(blockSize);
    }
    auto* block = static_cast<Block*>(memory);
    block->next = blocks_;
    block->size = blockSize;
    blocks_ = block;
    next_ = reinterpret_cast<std::byte*>(block) + kBlockHeader;
    end_ = reinterpret_cast<std::byte*>(block) + blockSize;
    nextBlockSize_ = std::min(nextBlockSize_ * 2, kMaxBlockSize);
}

void NodeArena::Close() {
    open_.store(false, std::memory_order_relaxed);
    // Modulo arithmetic: what is left is the nodes made less the nodes already freed.
    const std::size_t change = made_ - kReaderHold;
    if (references_.fetch_add(change, std::memory_order_acq_rel) + change == 0) delete this;
}

namespace {

// The active release batch of this thread.
struct Batch {
    NodeArena* arena = nullptr;
    std::size_t released = 0;
};
thread_local Batch batch;

}  // namespace

NodeArena::ReleaseBatch::ReleaseBatch(NodeArena* arena) noexcept
    : active_(arena != nullptr && batch.arena == nullptr) {
    if (active_) batch.arena = arena;
}

NodeArena::ReleaseBatch::~ReleaseBatch() {
    if (!active_) return;
    NodeArena* arena = batch.arena;
    const std::size_t released = batch.released;
    batch = {};
    if (released > 0) arena->Release(released);
}

void NodeArena::Release() {
    if (batch.arena == this) {
        ++batch.released;
        return;
    }
    Release(1);
}

void NodeArena::Release(std::size_t count) {
    if (references_.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

JsonObjectPtr NodeArena::MakeObject() {
    return std::allocate_shared<JsonObject>(Allocator<JsonObject>(this), this);
}

JsonArrayPtr NodeArena::MakeArray() {
    return std::allocate_shared<JsonArray>(Allocator<JsonArray>(this), this);
}

JsonKey NodeArena::MakeKey(std::string_view text) {
    if (text.size() <= JsonKey::kInlineSize) return JsonKey::Borrowing(text);
    auto* memory = static_cast<char*>(AllocateBytes(text.size()));
    std::memcpy(memory, text.data(), text.size());
    return JsonKey::Borrowing(std::string_view(memory, text.size()));
}

namespace {

// Ahead of every arena list: whether it came from the heap instead.
struct ListHeader {
    std::uint64_t onHeap;
};
static_assert(sizeof(ListHeader) == 8);

}  // namespace

void* AllocateArenaList(NodeArena* arena, std::size_t size) {
    ListHeader* header;
    if (arena->open_.load(std::memory_order_relaxed)) {
        header = static_cast<ListHeader*>(arena->AllocateBytes(sizeof(ListHeader) + size));
        header->onHeap = 0;
    } else {
        header = static_cast<ListHeader*>(::operator new(sizeof(ListHeader) + size));
        header->onHeap = 1;
    }
    return header + 1;
}

void FreeArenaList(void* memory) noexcept {
    ListHeader* header = static_cast<ListHeader*>(memory) - 1;
    if (header->onHeap) ::operator delete(header);
}

template <typename T>
JsonNodePtr NodeArena::MakeValue(T value) {
    return std::allocate_shared<JsonValue>(Allocator<JsonValue>(this), value);
}

template JsonNodePtr NodeArena::MakeValue<bool>(bool);
template JsonNodePtr NodeArena::MakeValue<std::int32_t>(std::int32_t);
template JsonNodePtr NodeArena::MakeValue<std::uint32_t>(std::uint32_t);
template JsonNodePtr NodeArena::MakeValue<std::int64_t>(std::int64_t);
template JsonNodePtr NodeArena::MakeValue<std::uint64_t>(std::uint64_t);
template JsonNodePtr NodeArena::MakeValue<float>(float);
template JsonNodePtr NodeArena::MakeValue<double>(double);

JsonNodePtr NodeArena::MakeString(std::string_view text) {
    std::string_view stored;
    if (!text.empty()) {
        // The text lives as long as the node: the node holds the arena.
        auto* memory = static_cast<char*>(AllocateBytes(text.size()));
        std::memcpy(memory, text.data(), text.size());
        stored = std::string_view(memory, text.size());
    }
    return std::allocate_shared<JsonValue>(Allocator<JsonValue>(this), JsonValue::BorrowedText{},
                                           stored);
}

}  // namespace orvo
