/*
 * Makes achievement records on demand and keeps one shared pointer per slot in a single
 * function-local store, so repeated lookups return the same object until the store is reset.
 * Registration walks both lookup paths, which creates whatever is still absent, and passes the
 * records to the game service's list. The progress handler later compares that list with the
 * stored records by pointer, so it relies on registration having used the same objects.
 */
#include "game/data/AchievementRegistry.h"

#include <algorithm>
#include <string>

#include "engine/util/Formatter.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/GameCenterService.h"
#include "game/data/PropertyArray.h"

namespace game {

namespace {

struct Records {
    std::array<AchievementRegistry::Record, AchievementRegistry::kLevelCount> levels;
    std::array<AchievementRegistry::Record, AchievementRegistry::kNamedCount> named;
};

Records& Made() {
    static Records records;
    return records;
}

}  // namespace

// The id takes the app id current at this moment, so the settings must be in place before a
// record's first lookup; a kept record is not rebuilt.
AchievementRegistry::Record AchievementRegistry::Create(std::string_view name,
                                                        std::optional<std::string_view> group,
                                                        int minimum, int maximum, int step) {
    std::optional<std::string> groupName;
    if (group) groupName = std::string(*group);
    auto record = std::make_shared<orvo::Achievement>(
        std::string(kKeyPrefix) + std::string(name),
        orvo::FrameworkSettings::Current().appId + std::string(kIdSeparator) + std::string(name),
        minimum, maximum, std::move(groupName));
    record->SetStep(step);
    return record;
}

AchievementRegistry::Record AchievementRegistry::GetLevel(int level) {
    // Level 0 gives index 0 and "level01"; level 45 gives index 29 and "level30". The name comes
    // from the clamped index, so slot and name always agree.
    const auto index = static_cast<std::size_t>(std::clamp(level - 1, 0, kLevelCount - 1));
    Record& record = Made().levels[index];
    if (!record) {
        record = Create(engine::Format(kLevelNameFormat, static_cast<int>(index) + 1), std::nullopt,
                        0, 1, 0);
    }
    return record;
}

bool AchievementRegistry::AllLevelsComplete() {
    for (int level = 1; level <= kLevelCount; ++level) {
        if (!GetLevel(level)->IsCompleted()) return false;
    }
    return true;
}

AchievementRegistry::Record AchievementRegistry::GetNamed(int index) {
    CheckIndex("AchievementRegistry: named achievement", index, kNamedCount);
    Record& record = Made().named[static_cast<std::size_t>(index)];
    if (!record) {
        const Named& named = kNamed[static_cast<std::size_t>(index)];
        record = Create(named.name, named.group, 0, named.target, 0);
    }
    return record;
}

void AchievementRegistry::RegisterAll() {
    orvo::AchievementList& list = orvo::GameCenterService::Achievements();
    for (int level = 1; level <= kLevelCount; ++level)
        list.Add(GetLevel(level));
    for (int index = 0; index < kNamedCount; ++index)
        list.Add(GetNamed(index));
}

void AchievementRegistry::OnProgressChanged(const orvo::GameCenterAchievement& changed) {
    const Record all = GetAllAchievements();
    // Skipping the record itself keeps its own completion from advancing it again.
    if (!changed.IsCompleted() || &changed == all.get()) return;
    // Nothing advances the unused record, so it would hold the rule off for ever.
    const Record unused = GetUnusedAchievement();
    for (const auto& record : orvo::GameCenterService::Achievements()) {
        if (record != all && record != unused && !record->IsCompleted()) return;
    }
    Advance(all);
}

void AchievementRegistry::Advance(const Record& record) {
    record->SetProgress(record->Progress() + 1);
}

void AchievementRegistry::Forget() {
    // Pointers held elsewhere keep the old records alive, but later lookups make new objects that
    // compare unequal to them.
    Made() = Records{};
}

}  // namespace game
