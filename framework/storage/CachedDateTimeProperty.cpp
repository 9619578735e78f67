/*
 * Does the uncached work of a date-time setting: checks the store, reads ticks from the tree as
 * UTC, and converts the returned copy.
 */
#include "framework/storage/CachedDateTimeProperty.h"

#include "engine/util/Exceptions.h"

namespace orvo {

SettingsStore& CachedDateTimeProperty::Check(SettingsStore* store) const {
    if (store == nullptr) {
        throw engine::NullReferenceException("CachedDateTimeProperty '" + key_ +
                                             "': the store is null");
    }
    return *store;
}

engine::DateTime CachedDateTimeProperty::Read(JsonObject* root) const {
    // A missing key yields these ticks, so an unset value compares in UTC with the one being
    // written.
    const engine::DateTime fallback = defaultValue_.ToUniversalTime();
    const std::int64_t ticks = JsonObject::GetLong(root, key_, fallback.Ticks());
    engine::DateTime stored;
    if (!engine::DateTime::TryFromTicks(ticks, engine::DateTimeKind::Utc, stored)) {
        return engine::DateTime::SpecifyKind(fallback, engine::DateTimeKind::Utc);
    }
    return stored;
}

engine::DateTime CachedDateTimeProperty::InKind(engine::DateTime utc, engine::DateTimeKind kind) {
    // The cache stays in UTC, so Local and UTC reads can alternate.
    return kind == engine::DateTimeKind::Local ? utc.ToLocalTime() : utc;
}

}  // namespace orvo
