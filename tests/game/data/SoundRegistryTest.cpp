/*
 * Verifies that the sound getters of SoundRegistry lead to clips that can be loaded. Fixed getters
 * only have to return something, while getters with variants are compared with the clips loaded
 * directly through SoundEffects from the same path format. For those, the test first collects the
 * expected clips, then draws many times and compares the two sets, so both a stray clip and a
 * variant that never comes up are caught.
 */
#include "game/data/SoundRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/util/Formatter.h"
#include "game/data/SoundEffects.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using Getter = SoundRegistry::Clip (*)();

class SoundRegistryTest : public engine::EngineTest {};

// Every fixed getter names a clip built from a recipe of assets/sounds/.
TEST_F(SoundRegistryTest, EveryFixedClipExists) {
    // The table holds function pointers and calls nothing yet. The getters run in the loop below,
    // where a failing one is reported by its name.
    const std::pair<const char*, Getter> getters[] = {
        {"GetJumpSound", SoundRegistry::GetJumpSound},
        {"GetLandSoundA", SoundRegistry::GetLandSoundA},
        {"GetLandSoundB", SoundRegistry::GetLandSoundB},
        {"GetPlayerHitSound", SoundRegistry::GetPlayerHitSound},
        {"GetHitSoundKind2", SoundRegistry::GetHitSoundKind2},
        {"GetHitSoundKind3", SoundRegistry::GetHitSoundKind3},
        {"GetHitSoundKind4", SoundRegistry::GetHitSoundKind4},
        {"GetStuckSound", SoundRegistry::GetStuckSound},
        {"GetUnstuckSound", SoundRegistry::GetUnstuckSound},
        {"GetBounceSound", SoundRegistry::GetBounceSound},
        {"GetAbilityEmptySound", SoundRegistry::GetAbilityEmptySound},
        {"GetLoopSound", SoundRegistry::GetLoopSound},
        {"GetPointEffectSound", SoundRegistry::GetPointEffectSound},
        {"GetCoinSound", SoundRegistry::GetCoinSound},
        {"GetPickupSound", SoundRegistry::GetPickupSound},
        {"GetPickupSoundB", SoundRegistry::GetPickupSoundB},
        {"GetPowerUpSoundA", SoundRegistry::GetPowerUpSoundA},
        {"GetPowerUpSoundB", SoundRegistry::GetPowerUpSoundB},
        {"GetPowerUpSoundC", SoundRegistry::GetPowerUpSoundC},
        {"GetSpecialItemSound", SoundRegistry::GetSpecialItemSound},
        {"GetExplosionSound", SoundRegistry::GetExplosionSound},
        {"GetItemSound", SoundRegistry::GetItemSound},
        {"GetChestOpenSound", SoundRegistry::GetChestOpenSound},
        {"GetShopBuySound", SoundRegistry::GetShopBuySound},
        {"GetUpgradeBoughtSound", SoundRegistry::GetUpgradeBoughtSound},
        {"GetProjectileHitSound", SoundRegistry::GetProjectileHitSound},
        {"GetTimedHazardSound", SoundRegistry::GetTimedHazardSound},
        {"GetQuakeSound", SoundRegistry::GetQuakeSound},
        {"GetBossPhaseSoundA", SoundRegistry::GetBossPhaseSoundA},
        {"GetBossHitSound", SoundRegistry::GetBossHitSound},
        {"GetTriggerZoneSound", SoundRegistry::GetTriggerZoneSound},
        {"GetLevelEventSound", SoundRegistry::GetLevelEventSound},
        {"GetClockTickSound", SoundRegistry::GetClockTickSound},
        {"GetLightSound", SoundRegistry::GetLightSound},
        {"GetSelectSound", SoundRegistry::GetSelectSound},
        {"GetCharacterSelectSound", SoundRegistry::GetCharacterSelectSound},
        {"GetMenuActionSound", SoundRegistry::GetMenuActionSound},
        {"GetPreloadSoundA", SoundRegistry::GetPreloadSoundA},
        {"GetPreloadSoundB", SoundRegistry::GetPreloadSoundB},
    };
    for (const auto& [name, get] : getters)
        EXPECT_NE(get(), nullptr) << name;
}

// A variant getter draws only its variants 1..n, and in time every one of them.
TEST_F(SoundRegistryTest, VariantGettersDrawEachOfTheirClipsAndNoOther) {
    // Ties a getter to the path format and variant count it is supposed to use, so the expected
    // clips are found without calling the getter.
    struct Family {
        const char* name;
        Getter get;
        SoundRegistry::VariantSound sound;
    };
    const Family families[] = {
        {"GetAbilitySound", SoundRegistry::GetAbilitySound, SoundRegistry::kAbilitySound},
        {"GetPowerUpEffectSound", SoundRegistry::GetPowerUpEffectSound,
         SoundRegistry::kPowerUpEffectSound},
        {"GetBossPhaseSoundB", SoundRegistry::GetBossPhaseSoundB, SoundRegistry::kBossPhaseSoundB},
        {"GetLauncherFireSoundA", SoundRegistry::GetLauncherFireSoundA,
         SoundRegistry::kLauncherFireSoundA},
        {"GetLauncherFireSoundB", SoundRegistry::GetLauncherFireSoundB,
         SoundRegistry::kLauncherFireSoundB},
        {"GetLauncherFireSoundC", SoundRegistry::GetLauncherFireSoundC,
         SoundRegistry::kLauncherFireSoundC},
        {"GetBlockSoundA", SoundRegistry::GetBlockSoundA, SoundRegistry::kBlockSoundA},
        {"GetBlockSoundB", SoundRegistry::GetBlockSoundB, SoundRegistry::kBlockSoundB},
        {"GetBlockSoundC", SoundRegistry::GetBlockSoundC, SoundRegistry::kBlockSoundC},
        {"GetSpawnSoundA", SoundRegistry::GetSpawnSoundA, SoundRegistry::kSpawnSoundA},
        {"GetSpawnSoundB", SoundRegistry::GetSpawnSoundB, SoundRegistry::kSpawnSoundB},
        {"GetSpawnSoundC", SoundRegistry::GetSpawnSoundC, SoundRegistry::kSpawnSoundC},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        // The sets hold plain addresses. The comparison therefore relies on a path giving the same
        // clip object whenever it is loaded, whether by this test or by the getter.
        std::set<engine::AudioClip*> variants;
        for (int v = 1; v <= family.sound.variants; ++v) {
            const auto clip = SoundEffects::LoadClip(engine::Format(family.sound.pathFormat, v));
            ASSERT_NE(clip, nullptr) << "variant " << v;
            variants.insert(clip.get());
        }
        // Numbering starts at 1. If a clip with number 0 existed, a getter drawing from 0 could
        // not be told by a null result.
        EXPECT_EQ(SoundEffects::LoadClip(engine::Format(family.sound.pathFormat, 0)), nullptr);
        std::set<engine::AudioClip*> drawn;
        // The number of draws grows with the number of variants, which makes a missed variant very
        // unlikely. With 3 variants and even chances, one given variant stays away for 120 draws
        // with probability (2/3)^120, far below one in a billion.
        for (int i = 0; i < 40 * family.sound.variants; ++i) {
            const auto clip = family.get();
            ASSERT_TRUE(variants.contains(clip.get())) << "draw " << i;
            drawn.insert(clip.get());
        }
        // The loop has shown that nothing foreign was drawn; equality adds that no variant was
        // left out.
        EXPECT_EQ(drawn, variants);
    }
}

TEST_F(SoundRegistryTest, HintSoundsSpeakInTheVoiceOfTheirTypeAndUnknownTypesInTypeZeros) {
    // The range starts below the first type, so the fallback is exercised with -1, which must
    // speak with prefix 0.
    for (int type = -1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        // The sign is tested first, and the conversion to size_t below happens only for known
        // types. A converted -1 would become a huge index.
        const bool known =
            type >= 0 && type < static_cast<int>(SoundRegistry::kHintPrefixes.size());
        const std::string_view prefix =
            SoundRegistry::kHintPrefixes[known ? static_cast<std::size_t>(type) : 0];
        std::set<engine::AudioClip*> voice;
        for (int v = 1; v <= SoundRegistry::kHintVariants; ++v) {
            // The path needs two values, the prefix and the variant number, unlike the formats
            // above that take the number alone.
            const auto clip =
                SoundEffects::LoadClip(engine::Format(SoundRegistry::kHintPathFormat, prefix, v));
            ASSERT_NE(clip, nullptr) << prefix << " " << v;
            voice.insert(clip.get());
        }
        std::set<engine::AudioClip*> drawn;
        // A fixed 200 draws are enough as long as kHintVariants stays small; with many more
        // variants this number would have to grow.
        for (int i = 0; i < 200; ++i) {
            const auto clip = SoundRegistry::GetHintSound(type);
            ASSERT_TRUE(voice.contains(clip.get()));
            drawn.insert(clip.get());
        }
        EXPECT_EQ(drawn, voice);
    }
}

}  // namespace
}  // namespace game
