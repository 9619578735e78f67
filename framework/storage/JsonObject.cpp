/*
 * Keeps an object's entries in a list in insertion order and finds them by key, by scanning while
 * there are few and through a hash index once there are more. Add, Set and AddRange look a key up
 * with FindEntry and hand new keys to Append, which grows the list and the index together. The
 * typed reads fetch the child and let it convert itself. The static key-path calls first walk to
 * the parent object with ResolvePath, then use the same keyed reads and writes on it.
 */
#include "framework/storage/JsonObject.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/NodeArena.h"

namespace orvo {
namespace {

std::size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

}  // namespace

JsonObject::~JsonObject() {
    // The children go within one release batch of the arena that made this container.
    const NodeArena::ReleaseBatch batch(entries_.get_allocator().Arena());
    // Members are destroyed only after this body, when the batch has already ended, so the
    // children must be released here.
    entries_.clear();
}

void JsonObject::Clear() {
    entries_.clear();
    // The slots hold positions in entries_, so they must go with it; an empty index also sends
    // FindEntry back to scanning.
    slots_.clear();
}

const JsonObject::Entry* JsonObject::FindEntry(std::string_view key) const {
    if (slots_.empty()) {
        for (const Entry& entry : entries_) {
            if (entry.first == key) return &entry;
        }
        return nullptr;
    }
    // The slot count is a power of two, so the mask replaces a modulo: 32 slots give mask 31.
    const std::size_t mask = slots_.size() - 1;
    // Probing starts at the hash and wraps round until it meets a free slot, which means the key
    // is absent. Append and IndexAll keep at least half of the slots free, without which a search
    // for an absent key could run forever.
    for (std::size_t i = HashKey(key) & mask; slots_[i] != 0; i = (i + 1) & mask) {
        const Entry& entry = entries_[slots_[i] - 1];
        if (entry.first == key) return &entry;
    }
    return nullptr;
}

const JsonNode* JsonObject::FindChild(std::string_view key) const {
    const Entry* entry = FindEntry(key);
    return entry ? entry->second.get() : nullptr;
}

// Keys are not compared here, so the caller must know that the key is not indexed yet. Entry 0 is
// stored as 1, which keeps 0 free to mark an unused slot.
void JsonObject::InsertSlot(std::size_t entryIndex) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashKey(entries_[entryIndex].first.View()) & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = static_cast<std::uint32_t>(entryIndex + 1);
}

void JsonObject::Rehash(std::size_t slotCount) {
    // A slot position depends on the mask, so a new size makes the old positions useless and the
    // entries are placed again from the start.
    slots_.assign(slotCount, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        InsertSlot(i);
    }
}

void JsonObject::IndexAll() {
    if (entries_.size() <= kLinearLimit) return;
    std::size_t slotCount = 4 * kLinearLimit;
    // Doubles until the entries fill at most half of the slots: 16 entries fit in 32 slots, 17
    // need 64.
    while (entries_.size() * 2 > slotCount) {
        slotCount *= 2;
    }
    Rehash(slotCount);
}

// The key must not be present yet; Add and Set check that first. The entry joins the list before
// the index is touched, so a Rehash covers it too. The ninth entry builds the first index with 32
// slots, and the seventeenth doubles it to 64, since 34 exceeds 32.
void JsonObject::Append(JsonKey key, JsonNodePtr node) {
    entries_.emplace_back(std::move(key), std::move(node));
    if (slots_.empty()) {
        if (entries_.size() > kLinearLimit) Rehash(4 * kLinearLimit);
    } else if (entries_.size() * 2 > slots_.size()) {
        Rehash(slots_.size() * 2);
    } else {
        InsertSlot(entries_.size() - 1);
    }
}

void JsonObject::ThrowDuplicate(std::string_view key) const {
    throw engine::ArgumentException("JsonObject: an entry with the key '" + std::string(key) +
                                    "' is already present");
}

void JsonObject::Add(std::string_view key, JsonNodePtr node) {
    if (FindEntry(key)) ThrowDuplicate(key);
    Append(JsonKey(key), std::move(node));
}

void JsonObject::Set(std::string_view key, JsonNodePtr node) {
    if (Entry* entry = FindEntry(key)) {
        // The entry keeps its key and position, so the index stays valid without an update.
        entry->second = std::move(node);
    } else {
        Append(JsonKey(key), std::move(node));
    }
}

void JsonObject::AddRange(const JsonNodePtr& other) {
    if (!other) throw engine::NullReferenceException("JsonObject: AddRange of a null node");
    const JsonObject& source = other->ToObject();
    // Indexing keeps this safe when source is this object: Set then only replaces values.
    for (std::size_t i = 0; i < source.entries_.size(); ++i) {
        const Entry& entry = source.entries_[i];
        // Values from the source win over those already here, and a nested object is replaced as a
        // whole, not merged. A new key is copied through its view, so it does not depend on the
        // source's arena.
        Set(entry.first, entry.second);
    }
}

JsonArrayPtr JsonObject::GetArray(std::string_view key) const {
    const Entry* entry = FindEntry(key);
    // The AsArray test is what makes the unchecked static cast below valid. The returned pointer
    // shares ownership, so the array outlives its removal from this object.
    if (!entry || !entry->second || !entry->second->AsArray()) return nullptr;
    return std::static_pointer_cast<JsonArray>(entry->second);
}

JsonObjectPtr JsonObject::GetObject(std::string_view key) const {
    const Entry* entry = FindEntry(key);
    if (!entry || !entry->second || !entry->second->AsObject()) return nullptr;
    return std::static_pointer_cast<JsonObject>(entry->second);
}

bool JsonObject::GetBool(std::string_view key, bool def) const {
    const JsonNode* child = FindChild(key);
    // The default serves twice: directly for a missing or null child, and through the child when
    // it cannot convert.
    return child ? child->ToBool(def) : def;
}

std::int32_t JsonObject::GetInt(std::string_view key, std::int32_t def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToInt(def) : def;
}

std::int64_t JsonObject::GetLong(std::string_view key, std::int64_t def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToLong(def) : def;
}

std::uint32_t JsonObject::GetUInt(std::string_view key, std::uint32_t def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToUInt(def) : def;
}

std::uint64_t JsonObject::GetULong(std::string_view key, std::uint64_t def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToULong(def) : def;
}

float JsonObject::GetFloat(std::string_view key, float def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToFloat(def) : def;
}

double JsonObject::GetDouble(std::string_view key, double def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToDouble(def) : def;
}

NullableString JsonObject::GetString(std::string_view key, const NullableString& def) const {
    const JsonNode* child = FindChild(key);
    return child ? child->ToString(def) : def;
}

std::string JsonObject::Describe() const {
    return "JsonObject of " + std::to_string(entries_.size()) + " entries";
}

// Walks one segment per round and leaves the last one unresolved. In "profile.0/stars" the
// separators at 7 and 9 yield the objects "profile" and "0", and the rest from 10, "stars",
// becomes lastKey.
JsonObject::ResolvedPath JsonObject::ResolvePath(JsonObject* root, std::string_view path,
                                                 bool create) {
    if (!root) {
        throw engine::NullReferenceException("JsonObject: the key path '" + std::string(path) +
                                             "' has a null root");
    }
    JsonObject* current = root;
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = path.find_first_of("/.", start);
        // The last key is not looked up, so found says only that its parent exists; the key itself
        // may be absent.
        if (separator == std::string_view::npos) return {true, current, path.substr(start)};
        const std::string_view segment = path.substr(start, separator - start);
        const Entry* entry = current->FindEntry(segment);
        JsonObject* child = entry && entry->second ? entry->second->AsObject() : nullptr;
        if (!child) {
            if (!create) return {};
            auto made = std::make_shared<JsonObject>();
            // The raw pointer is taken before the move; from then on the tree owns the new object.
            // Set may grow the list, so entry must not be used after it.
            child = made.get();
            current->Set(segment, std::move(made));
        }
        current = child;
        start = separator + 1;
    }
}

namespace {

template <typename T, typename Read>
T GetByPath(JsonObject* root, std::string_view path, T def, Read read) {
    const JsonObject::ResolvedPath resolved = JsonObject::ResolvePath(root, path, false);
    // A broken path leaves parent null, so this return must come before the dereference.
    if (!resolved.found) return def;
    return read(*resolved.parent, resolved.lastKey, def);
}

template <typename T>
void SetByPath(JsonObject* root, std::string_view path, T value) {
    const JsonObject::ResolvedPath resolved = JsonObject::ResolvePath(root, path, true);
    // With create set, the walk either finds a parent or throws, so found needs no check. T
    // selects the typed Set overload and with it the kind of value stored.
    resolved.parent->Set(resolved.lastKey, std::move(value));
}

}  // namespace

bool JsonObject::GetBool(JsonObject* root, std::string_view path, bool def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, bool d) {
        return o.GetBool(k, d);
    });
}
std::int32_t JsonObject::GetInt(JsonObject* root, std::string_view path, std::int32_t def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, std::int32_t d) {
        return o.GetInt(k, d);
    });
}
std::int64_t JsonObject::GetLong(JsonObject* root, std::string_view path, std::int64_t def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, std::int64_t d) {
        return o.GetLong(k, d);
    });
}
std::uint32_t JsonObject::GetUInt(JsonObject* root, std::string_view path, std::uint32_t def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, std::uint32_t d) {
        return o.GetUInt(k, d);
    });
}
std::uint64_t JsonObject::GetULong(JsonObject* root, std::string_view path, std::uint64_t def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, std::uint64_t d) {
        return o.GetULong(k, d);
    });
}
float JsonObject::GetFloat(JsonObject* root, std::string_view path, float def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, float d) {
        return o.GetFloat(k, d);
    });
}
double JsonObject::GetDouble(JsonObject* root, std::string_view path, double def) {
    return GetByPath(root, path, def, [](const JsonObject& o, std::string_view k, double d) {
        return o.GetDouble(k, d);
    });
}
NullableString JsonObject::GetString(JsonObject* root, std::string_view path,
                                     const NullableString& def) {
    return GetByPath(root, path, def,
                     [](const JsonObject& o, std::string_view k, const NullableString& d) {
                         return o.GetString(k, d);
                     });
}

void JsonObject::SetBool(JsonObject* root, std::string_view path, bool value) {
    SetByPath(root, path, value);
}
void JsonObject::SetInt(JsonObject* root, std::string_view path, std::int32_t value) {
    SetByPath(root, path, value);
}
void JsonObject::SetLong(JsonObject* root, std::string_view path, std::int64_t value) {
    // The value stays 64 bits wide through the template, so even a small number goes to the
    // std::int64_t overload.
    SetByPath(root, path, value);
}
void JsonObject::SetUInt(JsonObject* root, std::string_view path, std::uint32_t value) {
    SetByPath(root, path, value);
}
void JsonObject::SetULong(JsonObject* root, std::string_view path, std::uint64_t value) {
    SetByPath(root, path, value);
}
void JsonObject::SetFloat(JsonObject* root, std::string_view path, float value) {
    SetByPath(root, path, value);
}
void JsonObject::SetDouble(JsonObject* root, std::string_view path, double value) {
    SetByPath(root, path, value);
}
void JsonObject::SetString(JsonObject* root, std::string_view path, NullableString value) {
    // A null string is stored as a value node, not as a null child.
    SetByPath(root, path, std::move(value));
}

}  // namespace orvo
