#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/services/Achievement.h"

namespace game {

// The game's achievements: thirty level achievements and thirty-six named ones, each made on first
// use and kept for the run. The start-up registers them all with the game service before it
// starts (RegisterAll), since records cannot be made or added afterwards. Names, keys and ids
// are stable between versions: saved progress and the service's configuration depend on them.
class AchievementRegistry {
  public:
    using Record = std::shared_ptr<orvo::Achievement>;

    AchievementRegistry() = delete;

    // The progress of an achievement is saved under the prefix and its name.
    static constexpr std::string_view kKeyPrefix = "achievements.";
    // A service id is the app id, the separator and the name.
    static constexpr std::string_view kIdSeparator = ".";
    // The name of the achievement of campaign level n.
    static constexpr std::string_view kLevelNameFormat = "level{0:D2}";
    static constexpr int kLevelCount = 30;
    static constexpr std::string_view kLevelsEndedGroup = "levelsEnded";
    static constexpr std::string_view kBossesDefeatedGroup = "bossesDefeated";
    static constexpr std::string_view kSpecialItemsGroup = "specialItems";
    static constexpr std::string_view kCoinsGroup = "coins";

    // A named achievement: its name, target and group, in registration order.
    struct Named {
        std::string_view name;
        int target;
        std::optional<std::string_view> group;
    };
    static constexpr int kNamedCount = 36;
    static constexpr std::array<Named, kNamedCount> kNamed = {{
        {"allLevelsBonus", 1, std::nullopt},
        {"abilityItem1", 1, std::nullopt},
        {"abilityItem2", 1, std::nullopt},
        {"abilityItem3", 1, std::nullopt},
        {"abilityItem4", 1, std::nullopt},
        {"abilityItem5", 1, std::nullopt},
        {"followerEvent", 1, std::nullopt},
        {"levelEnded1", 1, kLevelsEndedGroup},
        {"levelEnded3", 3, kLevelsEndedGroup},
        {"levelEnded5", 5, kLevelsEndedGroup},
        {"bossDefeated1", 1, kBossesDefeatedGroup},
        {"bossDefeated3", 3, kBossesDefeatedGroup},
        {"bossDefeated6", 6, kBossesDefeatedGroup},
        {"lastLevelComplete", 1, std::nullopt},
        {"allAchievements", 1, std::nullopt},
        {"specialItem1", 1, kSpecialItemsGroup},
        {"specialItem5", 5, kSpecialItemsGroup},
        {"specialItem10", 10, kSpecialItemsGroup},
        {"specialItem20", 20, kSpecialItemsGroup},
        {"specialItem30", 30, kSpecialItemsGroup},
        {"characterBoughtA", 1, std::nullopt},
        {"characterBoughtB", 1, std::nullopt},
        {"characterBoughtC", 1, std::nullopt},
        {"deaths", 666, std::nullopt},
        {"stuckEscapes", 333, std::nullopt},
        {"blocksBroken", 1000, std::nullopt},
        {"bounces", 1000, std::nullopt},
        {"armourMaxed", 1, std::nullopt},
        {"shopPurchase", 1, std::nullopt},
        {"finishWithoutCheckpoint", 1, std::nullopt},
        {"finishDefaultCharacter", 1, std::nullopt},
        {"unused", 1, std::nullopt},
        {"allCharacters", 1, std::nullopt},
        {"coins500", 500, kCoinsGroup},
        {"coins2500", 2500, kCoinsGroup},
        {"coins10000", 10000, kCoinsGroup},
    }};

    // Make a record: key prefix + name, id app id + separator + name, progress minimum..maximum.
    static Record Create(std::string_view name, std::optional<std::string_view> group, int minimum,
                         int maximum, int step);
    // Return the achievement of campaign level clamp(level, 1, 30).
    static Record GetLevel(int level);
    // Return whether all thirty level achievements are complete (each is made if missing).
    static bool AllLevelsComplete();
    // Return the named achievement at its registration index 0..35.
    static Record GetNamed(int index);

    static Record GetAllLevelsBonus() { return GetNamed(0); }
    static Record GetAbilityItem1() { return GetNamed(1); }
    static Record GetAbilityItem2() { return GetNamed(2); }
    static Record GetAbilityItem3() { return GetNamed(3); }
    static Record GetAbilityItem4() { return GetNamed(4); }
    static Record GetAbilityItem5() { return GetNamed(5); }
    static Record GetFollowerEvent() { return GetNamed(6); }
    static Record GetLevelEnded1() { return GetNamed(7); }
    static Record GetLevelEnded3() { return GetNamed(8); }
    static Record GetLevelEnded5() { return GetNamed(9); }
    static Record GetBossDefeated1() { return GetNamed(10); }
    static Record GetBossDefeated3() { return GetNamed(11); }
    static Record GetBossDefeated6() { return GetNamed(12); }
    static Record GetLastLevelComplete() { return GetNamed(13); }
    static Record GetAllAchievements() { return GetNamed(14); }
    static Record GetSpecialItem1() { return GetNamed(15); }
    static Record GetSpecialItem5() { return GetNamed(16); }
    static Record GetSpecialItem10() { return GetNamed(17); }
    static Record GetSpecialItem20() { return GetNamed(18); }
    static Record GetSpecialItem30() { return GetNamed(19); }
    static Record GetCharacterBoughtA() { return GetNamed(20); }
    static Record GetCharacterBoughtB() { return GetNamed(21); }
    static Record GetCharacterBoughtC() { return GetNamed(22); }
    static Record GetDeaths() { return GetNamed(23); }
    static Record GetStuckEscapes() { return GetNamed(24); }
    static Record GetBlocksBroken() { return GetNamed(25); }
    static Record GetBounces() { return GetNamed(26); }
    static Record GetArmourMaxed() { return GetNamed(27); }
    static Record GetShopPurchase() { return GetNamed(28); }
    static Record GetFinishWithoutCheckpoint() { return GetNamed(29); }
    static Record GetFinishDefaultCharacter() { return GetNamed(30); }
    static Record GetUnusedAchievement() { return GetNamed(31); }
    static Record GetAllCharacters() { return GetNamed(32); }
    static Record GetCoins500() { return GetNamed(33); }
    static Record GetCoins2500() { return GetNamed(34); }
    static Record GetCoins10000() { return GetNamed(35); }

    // Add the thirty level achievements, then the named ones in order, to the service's registry.
    static void RegisterAll();
    // The all-achievements rule, for the service's progress-changed event: once the changed
    // achievement is complete (and not the all-achievements one itself), advance the
    // all-achievements record when every other registered achievement is complete.
    static void OnProgressChanged(const orvo::GameCenterAchievement& changed);
    // Advance a record by one.
    static void Advance(const Record& record);
    // Forget every record made so far (a new run, or a test).
    static void Forget();
};

}  // namespace game
