#include "framework/storage/NodeArena.h"

#include <algorithm>
#include <cstring>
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

}  // namespace

NodeArena::NodeArena(std::size_t inputBytes)
    : nextBlockSize_(std::clamp(inputBytes * kBytesPerInputByte, kMinBlockSize, kMaxBlockSize)) {}

NodeArena::~NodeArena() {
    while (blocks_) {
        Block* next = blocks_->next;
        ::operator delete(blocks_);
        blocks_ = next;
    }
}

void* NodeArena::AllocateBytes(std::size_t size) {
    size = (size + kGranule - 1) & ~(kGranule - 1);
    if (static_cast<std::size_t>(end_ - next_) < size) {
        const std::size_t blockSize = std::max(nextBlockSize_, kBlockHeader + size);
        auto* block = static_cast<Block*>(::operator new(blockSize));
        block->next = blocks_;
        block->size = blockSize;
        blocks_ = block;
        next_ = reinterpret_cast<std::byte*>(block) + kBlockHeader;
        end_ = reinterpret_cast<std::byte*>(block) + blockSize;
        nextBlockSize_ = std::min(nextBlockSize_ * 2, kMaxBlockSize);
    }
    void* memory = next_;
    next_ += size;
    return memory;
}

void* NodeArena::Allocate(std::size_t size) {
    void* memory = AllocateBytes(size);
    references_.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void NodeArena::Release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

JsonObjectPtr NodeArena::MakeObject() {
    return std::allocate_shared<JsonObject>(Allocator<JsonObject>(this));
}

JsonArrayPtr NodeArena::MakeArray() {
    return std::allocate_shared<JsonArray>(Allocator<JsonArray>(this));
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
