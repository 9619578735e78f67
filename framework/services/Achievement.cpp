/*
 * Ties an achievement's progress to an integer in the persistent settings, read once at
 * construction and written back through the progress hook.
 */
#include "framework/services/Achievement.h"

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/PersistentSettings.h"

namespace orvo {

std::string Achievement::CheckedKey(std::string key) {
    if (key.empty()) throw engine::ArgumentNullException("Achievement: key");
    return key;
}

Achievement::Achievement(std::string key, std::string id, int minimum, int maximum,
                         std::optional<std::string> group)
    : GameCenterAchievement(std::move(id), minimum, maximum, std::move(group)),
      key_(CheckedKey(std::move(key))) {
    SettingsStore& settings = PersistentSettings::Current();
    // A stored value outside the range is clamped, so 15 in 0..10 restores as 10. Local changes
    // skip OnProgressChanged, so restoring does not mark the settings dirty.
    SetInitialProgress(JsonObject::GetInt(settings.Data().get(), key_, 0));
}

void Achievement::OnProgressChanged(ChangeSource, int progress) {
    SettingsStore& settings = PersistentSettings::Current();
    JsonObject::SetInt(settings.Data().get(), key_, progress);
    settings.MarkDirty();
}

}  // namespace orvo
