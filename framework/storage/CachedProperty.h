#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/SettingsStore.h"

namespace orvo {

// How each setting type is read from and written to a tree by key path, and compared.
template <typename T>
struct CachedPropertyTraits;

#define ORVO_CACHED_TRAITS(Type, Getter, Setter)                                           \
    template <>                                                                            \
    struct CachedPropertyTraits<Type> {                                                    \
        static Type Get(JsonObject* root, std::string_view path, const Type& def) {        \
            return JsonObject::Getter(root, path, def);                                    \
        }                                                                                  \
        static void Set(JsonObject* root, std::string_view path, const Type& value) {      \
            JsonObject::Setter(root, path, value);                                         \
        }                                                                                  \
        /* Floating-point equality on purpose: NaN never equals, so writing NaN writes. */ \
        static bool Equal(const Type& a, const Type& b) { return a == b; }                 \
    }

ORVO_CACHED_TRAITS(bool, GetBool, SetBool);
ORVO_CACHED_TRAITS(std::int32_t, GetInt, SetInt);
ORVO_CACHED_TRAITS(std::int64_t, GetLong, SetLong);
ORVO_CACHED_TRAITS(std::uint32_t, GetUInt, SetUInt);
ORVO_CACHED_TRAITS(std::uint64_t, GetULong, SetULong);
ORVO_CACHED_TRAITS(float, GetFloat, SetFloat);
ORVO_CACHED_TRAITS(double, GetDouble, SetDouble);
// Two nulls are equal; a null and an empty string are not.
ORVO_CACHED_TRAITS(NullableString, GetString, SetString);

#undef ORVO_CACHED_TRAITS

// One persistent setting of a store passed to each call: a key path, a typed default and a cache
// of the last value read or written. Reads fill the cache once; a write that changes the value
// writes the tree, marks the store dirty and updates the cache. A copy has its own cache.
template <typename T>
class CachedProperty {
  public:
    using Traits = CachedPropertyTraits<T>;

    CachedProperty() = default;
    CachedProperty(std::string key, T defaultValue)
        : defaultValue_(std::move(defaultValue)), key_(std::move(key)) {}

    // Return the cached value, or read it from the store's tree (the default when there is no
    // usable value there) and cache it. A null string is never cached.
    T Value(SettingsStore* store) {
        return ValueIn([this, store]() -> SettingsStore& { return Check(store); });
    }
    // Write value when it differs from Value(store); return whether it did.
    bool SetValue(SettingsStore* store, T value) {
        return SetValueIn([this, store]() -> SettingsStore& { return Check(store); },
                          std::move(value));
    }

    // Value with the store found by a call, made only when the tree must be read.
    template <typename GetStore>
    T ValueIn(const GetStore& getStore) {
        if (Cached()) return Current();
        const T read = Traits::Get(getStore().Data().get(), key_, defaultValue_);
        cache_ = read;
        return read;
    }
    // SetValue with the store found by a call.
    template <typename GetStore>
    bool SetValueIn(const GetStore& getStore, T value) {
        if (Traits::Equal(value, ValueIn(getStore))) return false;
        SettingsStore& store = getStore();
        Traits::Set(store.Data().get(), key_, value);
        store.MarkDirty();
        cache_ = std::move(value);
        return true;
    }

    // Return the key path.
    const std::string& Key() const { return key_; }
    // Return the default.
    const T& DefaultValue() const { return defaultValue_; }

  private:
    static constexpr bool kIsString = std::is_same_v<T, NullableString>;
    // Strings cache in the string itself: null means "not cached".
    using Cache = std::conditional_t<kIsString, NullableString, std::optional<T>>;

    bool Cached() const { return cache_.has_value(); }
    T Current() const {
        if constexpr (kIsString) {
            return cache_;
        } else {
            return *cache_;
        }
    }
    SettingsStore& Check(SettingsStore* store) const {
        if (store == nullptr) {
            throw engine::NullReferenceException("CachedProperty '" + key_ +
                                                 "': the store is null");
        }
        return *store;
    }

    Cache cache_;
    T defaultValue_{};
    std::string key_;
};

using CachedBooleanProperty = CachedProperty<bool>;
using CachedInt32Property = CachedProperty<std::int32_t>;
using CachedInt64Property = CachedProperty<std::int64_t>;
using CachedUInt32Property = CachedProperty<std::uint32_t>;
using CachedUInt64Property = CachedProperty<std::uint64_t>;
using CachedSingleProperty = CachedProperty<float>;
using CachedDoubleProperty = CachedProperty<double>;
using CachedStringProperty = CachedProperty<NullableString>;

}  // namespace orvo
