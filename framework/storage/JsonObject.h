#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/JsonKey.h"
#include "framework/storage/JsonNode.h"
#include "framework/storage/ListAllocator.h"

namespace orvo {

// An object node: string keys (compared ordinally) mapped to child nodes, enumerated in
// insertion order. Replacing a key's value keeps its position; single keys are never removed.
// Values may be null; a null child reads like a missing key.
//
// The static key-path operations address a value through several keys joined with '/' or '.'
// ("profile.0/stars"); setters create the objects on the way.
class JsonObject final : public JsonNode {
  public:
    using Entry = std::pair<JsonKey, JsonNodePtr>;
    using Entries = std::vector<Entry, ListAllocator<Entry>>;

    // Where a key path leads: the object holding the last key, when the walk got there. parent
    // points into the walked tree and lastKey into the path; both last while they are unchanged.
    struct ResolvedPath {
        bool found = false;
        JsonObject* parent = nullptr;
        std::string_view lastKey;
    };

    JsonObject() = default;
    // A copy shares the children; it owns its keys and list (and has no moves, which could take
    // a list out of the arena that holds it).
    JsonObject(const JsonObject& other) = default;
    ~JsonObject() override;

    NodeType Type() const override { return NodeType::Object; }
    int Count() const override { return static_cast<int>(entries_.size()); }
    void Clear() override;

    using JsonNode::Add;
    using JsonNode::Set;
    // Insert a new key; ArgumentException when it is already present (the object is unchanged).
    void Add(std::string_view key, JsonNodePtr node) override;
    // Replace the value of a key in place, or append the key.
    void Set(std::string_view key, JsonNodePtr node) override;
    // Set every entry of another object, in its order (the same nodes, shared).
    // InvalidCastException for a non-object, NullReferenceException for null.
    void AddRange(const JsonNodePtr& other) override;

    using JsonNode::AsObject;
    using JsonNode::ToObject;
    JsonObject& ToObject() override { return *this; }
    JsonObject* AsObject() override { return this; }
    JsonArrayPtr GetArray(std::string_view key) const override;
    JsonObjectPtr GetObject(std::string_view key) const override;

    using JsonNode::GetFloat;
    using JsonNode::GetLong;
    bool GetBool(std::string_view key, bool def) const override;
    std::int32_t GetInt(std::string_view key, std::int32_t def) const override;
    std::int64_t GetLong(std::string_view key, std::int64_t def) const override;
    std::uint32_t GetUInt(std::string_view key, std::uint32_t def) const override;
    std::uint64_t GetULong(std::string_view key, std::uint64_t def) const override;
    float GetFloat(std::string_view key, float def) const override;
    double GetDouble(std::string_view key, double def) const override;
    NullableString GetString(std::string_view key, const NullableString& def) const override;

    // Make room for count children in all, ahead of adding them.
    void Reserve(std::size_t count) { entries_.reserve(count); }
    // Return the entries in insertion order, for walking them.
    const Entries& Items() const { return entries_; }
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

    // Walk a key path from root: split at every '/' and '.' (empty segments kept, so "" is the
    // key "" of root); every segment but the last must name an object, which create makes
    // (replacing whatever else stood there). NullReferenceException for a null root.
    static ResolvedPath ResolvePath(JsonObject* root, std::string_view path, bool create);

    // Key-path reads give def when the path does not lead to a value of the type.
    static bool GetBool(JsonObject* root, std::string_view path, bool def);
    static std::int32_t GetInt(JsonObject* root, std::string_view path, std::int32_t def);
    static std::int64_t GetLong(JsonObject* root, std::string_view path, std::int64_t def);
    static std::uint32_t GetUInt(JsonObject* root, std::string_view path, std::uint32_t def);
    static std::uint64_t GetULong(JsonObject* root, std::string_view path, std::uint64_t def);
    static float GetFloat(JsonObject* root, std::string_view path, float def);
    static double GetDouble(JsonObject* root, std::string_view path, double def);
    static NullableString GetString(JsonObject* root, std::string_view path,
                                    const NullableString& def);

    // Key-path writes store a new value node under the last key, creating the objects before it.
    static void SetBool(JsonObject* root, std::string_view path, bool value);
    static void SetInt(JsonObject* root, std::string_view path, std::int32_t value);
    static void SetLong(JsonObject* root, std::string_view path, std::int64_t value);
    static void SetUInt(JsonObject* root, std::string_view path, std::uint32_t value);
    static void SetULong(JsonObject* root, std::string_view path, std::uint64_t value);
    static void SetFloat(JsonObject* root, std::string_view path, float value);
    static void SetDouble(JsonObject* root, std::string_view path, double value);
    static void SetString(JsonObject* root, std::string_view path, NullableString value);

  protected:
    std::string Describe() const override;

  private:
    // The text reader checks its keys as it reads them and appends without a second look.
    friend class JsonTextReader;
    friend class NodeArena;

    // Make an object whose list lies in the arena of the read that makes it.
    explicit JsonObject(NodeArena* arena) : entries_(ListAllocator<Entry>(arena)) {}

    // Up to this many entries a linear scan beats hashing; above it the slot index is kept.
    static constexpr std::size_t kLinearLimit = 8;

    const Entry* FindEntry(std::string_view key) const;
    Entry* FindEntry(std::string_view key) {
        return const_cast<Entry*>(std::as_const(*this).FindEntry(key));
    }
    // Return the child under the key when it is present and not null.
    const JsonNode* FindChild(std::string_view key) const;
    void Append(JsonKey key, JsonNodePtr node);
    [[noreturn]] void ThrowDuplicate(std::string_view key) const;
    // Build the index for all entries when there are too many to scan.
    void IndexAll();
    void Rehash(std::size_t slotCount);
    void InsertSlot(std::size_t entryIndex);

    Entries entries_;
    // Open-addressing index into entries_ (entry index + 1; 0 is a free slot), power-of-two
    // sized; empty while the object is small.
    std::vector<std::uint32_t> slots_;
};

}  // namespace orvo
