/*
 * Expands the save key formats into the concrete keys they produce and checks that no two of them
 * collide in the settings document. Dots in a key separate the levels of a tree, so a key that is
 * the parent path of another would have to be both a value and a container. The check covers just
 * the keys that ExpandedKeys gathers, so a new save key has to be added there too.
 */
#include "game/data/SaveKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Formatter.h"
#include "framework/storage/PersistentSettings.h"
#include "game/data/AchievementRegistry.h"

namespace game {
namespace {

void AddArray(std::vector<std::string>& keys, const char* format, int count) {
    for (int i = 0; i < count; ++i)
        keys.push_back(engine::Format(format, i));
}

void AddTable(std::vector<std::string>& keys, const char* format, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            keys.push_back(engine::Format(format, r, c));
    }
}

// Duplicates are kept on purpose: the test finds them by comparing the size of this list with that
// of a set.
std::vector<std::string> ExpandedKeys() {
    std::vector<std::string> keys = {orvo::PersistentSettings::kMusicKey,
                                     orvo::PersistentSettings::kSoundKey};
    // The bindings are stored as finished keys, so they are copied as they are, unlike the formats
    // below.
    keys.insert(keys.end(), SaveKeys::GamepadBindings.begin(), SaveKeys::GamepadBindings.end());
    keys.insert(keys.end(), SaveKeys::KeyBindings.begin(), SaveKeys::KeyBindings.end());
    for (const char* key :
         {SaveKeys::MusicVolume, SaveKeys::EffectsVolume, SaveKeys::HapticsEnabled,
          SaveKeys::ExtraOption, SaveKeys::LayoutPreset, SaveKeys::CurrentSlot, SaveKeys::ListBadge,
          SaveKeys::Invulnerable, SaveKeys::LightOption, SaveKeys::LanguageIndex,
          SaveKeys::HighQuality, SaveKeys::HelpPending}) {
        keys.emplace_back(key);
    }
    for (const char* format :
         {SaveKeys::SlotCharacter, SaveKeys::CoinsCollected, SaveKeys::Coins,
          SaveKeys::CurrentLevel, SaveKeys::LastLevel, SaveKeys::HighestLevel,
          SaveKeys::FirstStartPending, SaveKeys::FirstWinBonusPending, SaveKeys::ShopHintPending,
          SaveKeys::SlotEmpty, SaveKeys::AbilityA, SaveKeys::AbilityB, SaveKeys::AbilityC,
          SaveKeys::JumpCount, SaveKeys::AbilityD}) {
        AddArray(keys, format, kSlotCount);
    }
    AddTable(keys, SaveKeys::CharactersUnlocked, kSlotCount, kUnlockableCharacterCount);
    AddTable(keys, SaveKeys::LevelCollectibles, kSlotCount, kCampaignLevelCount);
    AddTable(keys, SaveKeys::LevelsCompleted, kSlotCount, kCampaignLevelCount);
    for (const char* format : SaveKeys::OneTimeFlags)
        AddArray(keys, format, kSlotCount);
    // Table t takes its column count from entry t of kOneTimeTableSizes, so both arrays must keep
    // the same order.
    for (std::size_t t = 0; t < SaveKeys::OneTimeTables.size(); ++t) {
        AddTable(keys, SaveKeys::OneTimeTables[t], kSlotCount, kOneTimeTableSizes[t]);
    }
    AddArray(keys, SaveKeys::TouchControlScale, kTouchControlCount);
    AddTable(keys, SaveKeys::TouchControlPosition, kTouchControlCount, kTouchAxisCount);
    AddTable(keys, SaveKeys::TouchControlDefaultPosition, kTouchControlCount, kTouchAxisCount);
    // The achievements keep their progress in the same document.
    const std::string prefix(AchievementRegistry::kKeyPrefix);
    // Achievement levels count from 1, whereas the slots and table indices above count from 0.
    for (int level = 1; level <= AchievementRegistry::kLevelCount; ++level)
        keys.push_back(prefix + engine::Format(AchievementRegistry::kLevelNameFormat, level));
    for (const auto& named : AchievementRegistry::kNamed)
        keys.push_back(prefix + std::string(named.name));
    return keys;
}

// Two keys must not address one node of the tree: neither equal nor one inside the other's path.
TEST(SaveKeysTest, EveryKeyAddressesItsOwnNode) {
    const std::vector<std::string> keys = ExpandedKeys();
    const std::set<std::string> sorted(keys.begin(), keys.end());
    ASSERT_EQ(sorted.size(), keys.size()) << "two save keys are equal";
    for (const std::string& key : sorted) {
        // Tests each proper prefix that ends before a dot: "a.b.c" looks up "a" and then "a.b".
        // The full key is left out, as it would find itself, and a key without a dot has nothing
        // to test. Checking each key's own parents is enough, since a clash shows up when the
        // longer key is visited.
        for (std::size_t dot = key.find('.'); dot != std::string::npos;
             dot = key.find('.', dot + 1)) {
            EXPECT_FALSE(sorted.contains(key.substr(0, dot)))
                << "\"" << key.substr(0, dot) << "\" is a path prefix of \"" << key << "\"";
        }
    }
}

}  // namespace
}  // namespace game
