#pragma once

#include <string>

#include "framework/storage/CachedDateTimeProperty.h"
#include "framework/storage/PersistentSettings.h"

namespace orvo {

// A persistent date-time of the current user-settings store (PersistentSettings::Current, looked
// up on every uncached read and every write), stored as UTC ticks.
class CachedDateTime {
  public:
    CachedDateTime() = default;
    CachedDateTime(std::string key, engine::DateTime defaultValue)
        : property_(std::move(key), defaultValue) {}

    // Return the value as local time when kind is Local, else as UTC.
    engine::DateTime Value(engine::DateTimeKind kind) { return property_.ValueIn(Current, kind); }
    // Write value's UTC instant when it differs; return whether it did.
    bool SetValue(engine::DateTime value) { return property_.SetValueIn(Current, value); }

    // Return the key path.
    const std::string& Key() const { return property_.Key(); }
    // Return the default.
    engine::DateTime DefaultValue() const { return property_.DefaultValue(); }

  private:
    static SettingsStore& Current() { return PersistentSettings::Current(); }

    CachedDateTimeProperty property_;
};

}  // namespace orvo
