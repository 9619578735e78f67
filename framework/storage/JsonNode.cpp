/*
 * Gives a node its behaviour for operations its own class does not override, and turns typed
 * writes into value nodes. Conversions without a default, element access and changes end in
 * ThrowInvalidCast, while reads with a default hand that default back and AsArray, AsObject,
 * GetArray and GetObject return null. The typed Set overloads wrap their value in a JsonValue and
 * pass it to the virtual Set that takes a node, so the class of the node decides whether the write
 * is accepted.
 */
#include "framework/storage/JsonNode.h"

#include <memory>
#include <string>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonValue.h"

namespace orvo {

const char* ValueTypeCodeName(ValueTypeCode code) {
    // A number cast to the enum without a matching case, such as 4, falls past the switch to the
    // final return.
    switch (code) {
        case ValueTypeCode::Empty:
            return "Empty";
        case ValueTypeCode::Boolean:
            return "Boolean";
        case ValueTypeCode::Int32:
            return "Int32";
        case ValueTypeCode::UInt32:
            return "UInt32";
        case ValueTypeCode::Int64:
            return "Int64";
        case ValueTypeCode::UInt64:
            return "UInt64";
        case ValueTypeCode::Single:
            return "Single";
        case ValueTypeCode::Double:
            return "Double";
        case ValueTypeCode::String:
            return "String";
    }
    return "Unknown";
}

const char* NodeTypeName(NodeType type) {
    switch (type) {
        case NodeType::Object:
            return "Object";
        case NodeType::Array:
            return "Array";
        case NodeType::Boolean:
            return "Boolean";
        case NodeType::Number:
            return "Number";
        case NodeType::String:
            return "String";
    }
    return "Unknown";
}

std::string JsonNode::Describe() const {
    return std::string("JsonNode of type ") + NodeTypeName(Type());
}

// Being marked noreturn, this lets the value-returning methods below consist of this call alone,
// with no return after it. Describe is virtual, so an object of 3 entries reports "JsonObject of 3
// entries: ToInt does not apply to this node".
void JsonNode::ThrowInvalidCast(std::string_view operation) const {
    throw engine::InvalidCastException(Describe() + ": " + std::string(operation) +
                                       " does not apply to this node");
}

NullableString JsonNode::ToString() const {
    ThrowInvalidCast("ToString");
}

void JsonNode::AddRange(const JsonNodePtr&) {
    ThrowInvalidCast("AddRange");
}

JsonArray& JsonNode::ToArray() {
    ThrowInvalidCast("ToArray");
}

// Null is the answer to a type test, not an error: JsonObject::GetArray checks it before it casts
// the child.
JsonArray* JsonNode::AsArray() {
    return nullptr;
}

const JsonNodePtr& JsonNode::At(int) const {
    ThrowInvalidCast("At");
}

// JsonObject does not override this overload, so adding an element without a key to an object
// raises here.
void JsonNode::Add(JsonNodePtr) {
    ThrowInvalidCast("Add of an element");
}

void JsonNode::Clear() {
    ThrowInvalidCast("Clear");
}

int JsonNode::Count() const {
    ThrowInvalidCast("Count");
}

JsonObject& JsonNode::ToObject() {
    ThrowInvalidCast("ToObject");
}

JsonObject* JsonNode::AsObject() {
    return nullptr;
}

void JsonNode::Add(std::string_view key, JsonNodePtr) {
    ThrowInvalidCast("Add of key '" + std::string(key) + "'");
}

void JsonNode::Set(std::string_view key, JsonNodePtr) {
    ThrowInvalidCast("Set of key '" + std::string(key) + "'");
}

// A node that has no keys answers a keyed lookup as if the key were missing.
JsonArrayPtr JsonNode::GetArray(std::string_view) const {
    return nullptr;
}

JsonObjectPtr JsonNode::GetObject(std::string_view) const {
    return nullptr;
}

// The typed reads of a container: without a default they raise, with one they give it.
bool JsonNode::ToBool() const {
    ThrowInvalidCast("ToBool");
}
bool JsonNode::ToBool(bool def) const {
    return def;
}
bool JsonNode::GetBool(std::string_view, bool def) const {
    return def;
}

std::int32_t JsonNode::ToInt() const {
    ThrowInvalidCast("ToInt");
}
// JsonObject::GetInt relies on this for a child that is itself an object: the caller's default
// comes back instead of an exception.
std::int32_t JsonNode::ToInt(std::int32_t def) const {
    return def;
}
std::int32_t JsonNode::GetInt(std::string_view, std::int32_t def) const {
    return def;
}

std::int64_t JsonNode::ToLong() const {
    ThrowInvalidCast("ToLong");
}
std::int64_t JsonNode::ToLong(std::int64_t def) const {
    return def;
}
std::int64_t JsonNode::GetLong(std::string_view, std::int64_t def) const {
    return def;
}

std::uint32_t JsonNode::ToUInt() const {
    ThrowInvalidCast("ToUInt");
}
std::uint32_t JsonNode::ToUInt(std::uint32_t def) const {
    return def;
}
std::uint32_t JsonNode::GetUInt(std::string_view, std::uint32_t def) const {
    return def;
}

std::uint64_t JsonNode::ToULong() const {
    ThrowInvalidCast("ToULong");
}
std::uint64_t JsonNode::ToULong(std::uint64_t def) const {
    return def;
}
std::uint64_t JsonNode::GetULong(std::string_view, std::uint64_t def) const {
    return def;
}

float JsonNode::ToFloat() const {
    ThrowInvalidCast("ToFloat");
}
float JsonNode::ToFloat(float def) const {
    return def;
}
float JsonNode::GetFloat(std::string_view, float def) const {
    return def;
}

double JsonNode::ToDouble() const {
    ThrowInvalidCast("ToDouble");
}
double JsonNode::ToDouble(double def) const {
    return def;
}
double JsonNode::GetDouble(std::string_view, double def) const {
    return def;
}

NullableString JsonNode::ToString(const NullableString& def) const {
    return def;
}
NullableString JsonNode::GetString(std::string_view, const NullableString& def) const {
    return def;
}

void JsonNode::Set(std::string_view key, bool value) {
    // The shared_ptr to JsonValue converts to JsonNodePtr but not to a scalar or string, so this
    // call reaches the virtual overload and does not recurse.
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, std::int32_t value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, std::int64_t value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, std::uint32_t value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, std::uint64_t value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, float value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, double value) {
    Set(key, std::make_shared<JsonValue>(value));
}
void JsonNode::Set(std::string_view key, NullableString value) {
    Set(key, std::make_shared<JsonValue>(std::move(value)));
}
void JsonNode::Set(std::string_view key, const char* value) {
    // Both branches have the type NullableString, so a null pointer still stores a value node,
    // built from a null string. Passing nullptr itself stores a null child instead.
    Set(key, value ? NullableString(value) : NullableString());
}

}  // namespace orvo
