/*
 * Builds and copies the text of object keys: short text goes into the key itself, longer text into
 * a heap buffer that the key frees.
 */
#include "framework/storage/JsonKey.h"

#include <cstring>
#include <limits>

#include "engine/util/Exceptions.h"

namespace orvo {
namespace {

std::uint32_t CheckedSize(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw engine::ArgumentOutOfRangeException(
            "JsonKey: a key of " + std::to_string(text.size()) + " bytes is longer than 4 GiB");
    }
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

JsonKey::JsonKey(std::string_view text) : inline_{}, size_(CheckedSize(text)) {
    if (text.size() <= kInlineSize) {
        storage_ = Storage::Inline;
        if (!text.empty()) std::memcpy(inline_, text.data(), text.size());
        return;
    }
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    text_ = copy;
    storage_ = Storage::Owned;
}

JsonKey& JsonKey::operator=(const JsonKey& other) {
    // The temporary copies the text before the old text is freed, so a failed allocation leaves
    // this key unchanged.
    if (this != &other) *this = JsonKey(other);
    return *this;
}

}  // namespace orvo
