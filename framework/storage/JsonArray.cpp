#include "framework/storage/JsonArray.h"

#include <string>

#include "engine/util/Exceptions.h"
#include "framework/storage/NodeArena.h"

namespace orvo {

JsonArray::~JsonArray() {
    // The children go within one release batch of the arena that made this container.
    const NodeArena::ReleaseBatch batch(elements_.get_allocator().Arena());
    elements_.clear();
}

void JsonArray::AddRange(const JsonNodePtr& other) {
    if (!other) throw engine::NullReferenceException("JsonArray: AddRange of a null node");
    const JsonArray& source = other->ToArray();
    // Read the count once, so that adding an array to itself doubles it instead of looping.
    const std::size_t count = source.elements_.size();
    elements_.reserve(elements_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        elements_.push_back(source.elements_[i]);
    }
}

const JsonNodePtr& JsonArray::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) {
        throw engine::ArgumentOutOfRangeException(
            "JsonArray: index " + std::to_string(index) + " is outside 0.." +
            std::to_string(static_cast<long long>(elements_.size()) - 1));
    }
    return elements_[static_cast<std::size_t>(index)];
}

std::string JsonArray::Describe() const {
    return "JsonArray of " + std::to_string(elements_.size()) + " elements";
}

}  // namespace orvo
