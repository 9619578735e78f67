#pragma once

#include <cstdint>
#include <string>

#include "framework/storage/CachedProperty.h"
#include "framework/storage/PersistentSettings.h"

namespace orvo {

// Report a setting read from a store that has not been loaded: the read would cache a default
// that the load cannot replace. An assertion in debug builds, a logged error otherwise.
void ReportReadBeforeLoad(const std::string& key);

// One persistent setting of the current user-settings store (PersistentSettings::Current, looked
// up on every uncached read and every write): the base of the game's save-data properties.
template <typename T>
class CachedSettingProperty {
  public:
    CachedSettingProperty() = default;
    CachedSettingProperty(std::string key, T defaultValue)
        : property_(std::move(key), std::move(defaultValue)) {}
    virtual ~CachedSettingProperty() = default;

    // Return the cached value, or read and cache it; NullReferenceException without a current
    // store.
    virtual T Value() {
        return property_.ValueIn([this]() -> SettingsStore& {
            SettingsStore& store = Current();
            if (!store.IsLoaded()) ReportReadBeforeLoad(property_.Key());
            return store;
        });
    }
    // Write value when it differs; return whether it did.
    virtual bool SetValue(T value) { return property_.SetValueIn(Current, std::move(value)); }
    // Write the default.
    bool Reset() { return SetValue(property_.DefaultValue()); }

    // Return the key path.
    const std::string& Key() const { return property_.Key(); }
    // Return the default.
    const T& DefaultValue() const { return property_.DefaultValue(); }

  private:
    static SettingsStore& Current() { return PersistentSettings::Current(); }

    CachedProperty<T> property_;
};

class CachedBoolean : public CachedSettingProperty<bool> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedInt32 : public CachedSettingProperty<std::int32_t> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedInt64 : public CachedSettingProperty<std::int64_t> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedUInt32 : public CachedSettingProperty<std::uint32_t> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedUInt64 : public CachedSettingProperty<std::uint64_t> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedSingle : public CachedSettingProperty<float> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedDouble : public CachedSettingProperty<double> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};
class CachedString : public CachedSettingProperty<NullableString> {
  public:
    using CachedSettingProperty::CachedSettingProperty;
};

}  // namespace orvo
