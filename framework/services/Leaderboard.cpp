/*
 * Keeps a leaderboard's score in step with the settings store: read from the key at construction,
 * written back on a change.
 */
#include "framework/services/Leaderboard.h"

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/PersistentSettings.h"

namespace orvo {

namespace {
std::string CheckedKey(std::string key) {
    if (key.empty()) throw engine::ArgumentNullException("Leaderboard: key");
    return key;
}
}  // namespace

// The key is checked while the members are built, so an empty one throws before the settings are
// touched.
Leaderboard::Leaderboard(std::string key, std::string id)
    : GameCenterLeaderboard(std::move(id)), key_(CheckedKey(std::move(key))) {
    SettingsStore& settings = PersistentSettings::Current();
    SetInitialScore(JsonObject::GetLong(settings.Data().get(), key_, 0));
}

void Leaderboard::OnScoreChanged(ChangeSource, std::int64_t score) {
    SettingsStore& settings = PersistentSettings::Current();
    JsonObject::SetLong(settings.Data().get(), key_, score);
    settings.MarkDirty();
}

}  // namespace orvo
