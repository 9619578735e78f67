#pragma once

#include <cstddef>
#include <vector>

#include "framework/storage/JsonNode.h"
#include "framework/storage/ListAllocator.h"

namespace orvo {

// An array node: a list of child nodes in insertion order; elements may be null.
class JsonArray final : public JsonNode {
  public:
    using Elements = std::vector<JsonNodePtr, ListAllocator<JsonNodePtr>>;

    JsonArray() = default;
    // A copy shares the children; it owns its list (and has no moves, which could take a list
    // out of the arena that holds it).
    JsonArray(const JsonArray& other) = default;
    ~JsonArray() override;

    NodeType Type() const override { return NodeType::Array; }
    int Count() const override { return static_cast<int>(elements_.size()); }
    void Clear() override { elements_.clear(); }

    using JsonNode::Add;
    // Append an element (null allowed).
    void Add(JsonNodePtr node) override { elements_.push_back(std::move(node)); }
    // Append every element of another array (the same nodes, shared); an array added to itself
    // doubles. InvalidCastException for a non-array, NullReferenceException for null.
    void AddRange(const JsonNodePtr& other) override;
    const JsonNodePtr& At(int index) const override;

    using JsonNode::AsArray;
    using JsonNode::ToArray;
    JsonArray& ToArray() override { return *this; }
    JsonArray* AsArray() override { return this; }

    // Make room for count children in all, ahead of adding them.
    void Reserve(std::size_t count) { elements_.reserve(count); }
    // Return the elements, for walking them in order.
    const Elements& Items() const { return elements_; }
    Elements::const_iterator begin() const { return elements_.begin(); }
    Elements::const_iterator end() const { return elements_.end(); }

  protected:
    std::string Describe() const override;

  private:
    friend class NodeArena;

    // Make an array whose list lies in the arena of the read that makes it.
    explicit JsonArray(NodeArena* arena) : elements_(ListAllocator<JsonNodePtr>(arena)) {}

    Elements elements_;
};

}  // namespace orvo
