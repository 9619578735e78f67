#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/DateTime.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/SettingsStore.h"

namespace orvo {

// A persistent date-time of a store passed to each call, stored as the UTC instant's ticks (a
// 64-bit int under the key). Reads take the wanted kind; the cache holds the UTC value.
class CachedDateTimeProperty {
  public:
    CachedDateTimeProperty() = default;
    CachedDateTimeProperty(std::string key, engine::DateTime defaultValue)
        : defaultValue_(defaultValue), key_(std::move(key)) {}

    // Return the value as local time when kind is Local, else as UTC. Stored ticks outside the
    // range of date-times give the default, so stored data never makes a read raise.
    engine::DateTime Value(SettingsStore* store, engine::DateTimeKind kind) {
        return ValueIn([this, store]() -> SettingsStore& { return Check(store); }, kind);
    }
    // Write value's UTC instant when it differs from the stored one; return whether it did.
    // Local and unspecified values count as local time.
    bool SetValue(SettingsStore* store, engine::DateTime value) {
        return SetValueIn([this, store]() -> SettingsStore& { return Check(store); }, value);
    }

    // Value with the store found by a call, made only when the tree must be read.
    template <typename GetStore>
    engine::DateTime ValueIn(const GetStore& getStore, engine::DateTimeKind kind) {
        if (!cache_) cache_ = Read(getStore().Data().get());
        return InKind(*cache_, kind);
    }
    // SetValue with the store found by a call.
    template <typename GetStore>
    bool SetValueIn(const GetStore& getStore, engine::DateTime value) {
        // Both sides in UTC, converted as the write converts, so an unspecified value compares
        // with the instant it would store.
        const engine::DateTime utc = value.ToUniversalTime();
        if (utc.Ticks() == ValueIn(getStore, engine::DateTimeKind::Utc).Ticks()) return false;
        SettingsStore& store = getStore();
        JsonObject::SetLong(store.Data().get(), key_, utc.Ticks());
        store.MarkDirty();
        cache_ = utc;
        return true;
    }

    // Return the key path.
    const std::string& Key() const { return key_; }
    // Return the default.
    engine::DateTime DefaultValue() const { return defaultValue_; }

  private:
    SettingsStore& Check(SettingsStore* store) const;
    engine::DateTime Read(JsonObject* root) const;
    static engine::DateTime InKind(engine::DateTime utc, engine::DateTimeKind kind);

    std::optional<engine::DateTime> cache_;
    engine::DateTime defaultValue_;
    std::string key_;
};

}  // namespace orvo
