#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvo {

class JsonNode;
class JsonArray;
class JsonObject;
class JsonValue;

// Nodes are shared: a node lives as long as any container or caller refers to it.
using JsonNodePtr = std::shared_ptr<JsonNode>;
using JsonArrayPtr = std::shared_ptr<JsonArray>;
using JsonObjectPtr = std::shared_ptr<JsonObject>;
using JsonValuePtr = std::shared_ptr<JsonValue>;

// A string that may be null: string values, string reads and their defaults can all be null.
using NullableString = std::optional<std::string>;

// What a node is; also the first byte of every node in the binary node format.
enum class NodeType : std::uint8_t {
    Object = 0,
    Array = 1,
    Boolean = 2,
    Number = 3,
    String = 4,
};

// Which scalar a value node holds; the numbers are stored in the binary node format.
enum class ValueTypeCode : std::int32_t {
    Empty = 0,
    Boolean = 3,
    Int32 = 9,
    UInt32 = 10,
    Int64 = 11,
    UInt64 = 12,
    Single = 13,
    Double = 14,
    String = 18,
};

// Return the name of a value type code ("Int32"), or "Unknown".
const char* ValueTypeCodeName(ValueTypeCode code);
// Return the name of a node type ("Object"), or "Unknown".
const char* NodeTypeName(NodeType type);

// Base of the node tree: object, array and value nodes all answer the same operations. Reads
// that do not apply to a node give the caller's default or null; changes and reads without a
// default that do not apply raise engine::InvalidCastException.
class JsonNode {
  public:
    virtual ~JsonNode() = default;

    // Read one JSON text into a tree with default reader settings (JsonSerializer); null when
    // the text holds no value. Malformed text raises engine::FormatException.
    static JsonNodePtr Parse(std::string_view text);

    // Return the node's scalar as text (null for a null string); InvalidCastException on
    // containers and empty values.
    virtual NullableString ToString() const;
    // Return what the node is.
    virtual NodeType Type() const = 0;

    // Merge the entries or elements of another container of the same kind into this one.
    virtual void AddRange(const JsonNodePtr& other);

    // Return this node as an array; InvalidCastException when it is none.
    virtual JsonArray& ToArray();
    const JsonArray& ToArray() const { return const_cast<JsonNode*>(this)->ToArray(); }
    // Return this node as an array, or null.
    virtual JsonArray* AsArray();
    const JsonArray* AsArray() const { return const_cast<JsonNode*>(this)->AsArray(); }
    // Return the element at index; ArgumentOutOfRangeException outside 0..Count-1.
    virtual const JsonNodePtr& At(int index) const;
    // Append an element (null allowed).
    virtual void Add(JsonNodePtr node);
    // Remove every entry or element.
    virtual void Clear();
    // Return the number of entries or elements.
    virtual int Count() const;

    // Return this node as an object; InvalidCastException when it is none.
    virtual JsonObject& ToObject();
    const JsonObject& ToObject() const { return const_cast<JsonNode*>(this)->ToObject(); }
    // Return this node as an object, or null.
    virtual JsonObject* AsObject();
    const JsonObject* AsObject() const { return const_cast<JsonNode*>(this)->AsObject(); }
    // Insert a new key; ArgumentException when the key is already present.
    virtual void Add(std::string_view key, JsonNodePtr node);
    // Replace the value of a key in place, or append the key.
    virtual void Set(std::string_view key, JsonNodePtr node);
    // Return the child under the key as an array, or null.
    virtual JsonArrayPtr GetArray(std::string_view key) const;
    // Return the child under the key as an object, or null.
    virtual JsonObjectPtr GetObject(std::string_view key) const;

    // Typed reads: To... without a default raises when the node cannot give the type; with a
    // default it never raises. Get... reads the child under a key, giving the default when the
    // key is missing, the child is null or cannot give the type.
    virtual bool ToBool() const;
    virtual bool ToBool(bool def) const;
    virtual bool GetBool(std::string_view key, bool def) const;

    virtual std::int32_t ToInt() const;
    virtual std::int32_t ToInt(std::int32_t def) const;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def) const;

    virtual std::int64_t ToLong() const;
    virtual std::int64_t ToLong(std::int64_t def) const;
    std::int64_t GetLong(std::string_view key) const { return GetLong(key, 0); }
    virtual std::int64_t GetLong(std::string_view key, std::int64_t def) const;

    virtual std::uint32_t ToUInt() const;
    virtual std::uint32_t ToUInt(std::uint32_t def) const;
    virtual std::uint32_t GetUInt(std::string_view key, std::uint32_t def) const;

    virtual std::uint64_t ToULong() const;
    virtual std::uint64_t ToULong(std::uint64_t def) const;
    virtual std::uint64_t GetULong(std::string_view key, std::uint64_t def) const;

    virtual float ToFloat() const;
    virtual float ToFloat(float def) const;
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    virtual float GetFloat(std::string_view key, float def) const;

    virtual double ToDouble() const;
    virtual double ToDouble(double def) const;
    virtual double GetDouble(std::string_view key, double def) const;

    virtual NullableString ToString(const NullableString& def) const;
    virtual NullableString GetString(std::string_view key, const NullableString& def) const;

    // Typed writes: store a new value node of the matching type code under the key (through
    // Set with a node, so only objects accept them).
    void Set(std::string_view key, bool value);
    void Set(std::string_view key, std::int32_t value);
    void Set(std::string_view key, std::int64_t value);
    void Set(std::string_view key, std::uint32_t value);
    void Set(std::string_view key, std::uint64_t value);
    void Set(std::string_view key, float value);
    void Set(std::string_view key, double value);
    void Set(std::string_view key, NullableString value);
    void Set(std::string_view key, const std::string& value) { Set(key, NullableString(value)); }
    // Without this, a string literal would pick the bool overload.
    void Set(std::string_view key, const char* value);
    // Store a null child.
    void Set(std::string_view key, std::nullptr_t) { Set(key, JsonNodePtr()); }

  protected:
    JsonNode() = default;
    JsonNode(const JsonNode&) = default;
    JsonNode& operator=(const JsonNode&) = default;

    // Return a short description for error messages ("JsonArray", "JsonValue Int32 42").
    virtual std::string Describe() const;
    [[noreturn]] void ThrowInvalidCast(std::string_view operation) const;
};

}  // namespace orvo
