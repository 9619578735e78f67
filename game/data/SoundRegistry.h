/*
 * Holds the table that ties sound roles to resource paths, next to the getters that load them.
 * Fixed sounds are plain path constants; families pair a path format with a count, and the hint
 * voices combine a prefix array with a format and a count. The data is static constexpr, so the
 * class has no state that changes at run time. Adding a sound takes a constant here, a getter
 * declaration and its definition in the source file.
 */
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace engine {
// The forward declaration is enough since Clip is just a shared_ptr to the type; code that calls
// members of a clip must include engine/audio/AudioClip.h itself.
class AudioClip;
}  // namespace engine

namespace game {

// The game's sound effects by role. Each getter loads its clip (null when it is missing); a
// variant getter draws one of its n numbered clips, 1..n, from the shared generator on every call.
class SoundRegistry {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    SoundRegistry() = delete;

    // A clip family: a path format with one placeholder for the variant 1..variants.
    struct VariantSound {
        // The view doesn't own its text, so it must point at characters that outlive the
        // VariantSound; the families below use string literals, which last for the whole run.
        std::string_view pathFormat;
        // Must be at least 1 and match files numbered from 1 without gaps: with a count of 3 and
        // just two files, about one draw in three would return null.
        int variants;
    };

    // Player.
    static constexpr std::string_view kJumpSoundPath = "audio/jump";
    static constexpr std::string_view kLandSoundAPath = "audio/land-a";
    static constexpr std::string_view kLandSoundBPath = "audio/land-b";
    static constexpr std::string_view kPlayerHitSoundPath = "audio/player-hit";
    static constexpr std::string_view kHitSoundKind2Path = "audio/hit-2";
    static constexpr std::string_view kHitSoundKind3Path = "audio/hit-3";
    static constexpr std::string_view kHitSoundKind4Path = "audio/hit-4";
    static constexpr std::string_view kStuckSoundPath = "audio/stuck";
    static constexpr std::string_view kUnstuckSoundPath = "audio/unstuck";
    static constexpr std::string_view kBounceSoundPath = "audio/bounce";
    static constexpr std::string_view kAbilityEmptySoundPath = "audio/ability-empty";
    static constexpr std::string_view kLoopSoundPath = "audio/loop";
    static constexpr std::string_view kPointEffectSoundPath = "audio/point-effect";

    // Pickups and shop.
    static constexpr std::string_view kCoinSoundPath = "audio/coin";
    static constexpr std::string_view kPickupSoundPath = "audio/pickup";
    static constexpr std::string_view kPickupSoundBPath = "audio/pickup-b";
    static constexpr std::string_view kPowerUpSoundAPath = "audio/power-up-a";
    static constexpr std::string_view kPowerUpSoundBPath = "audio/power-up-b";
    static constexpr std::string_view kPowerUpSoundCPath = "audio/power-up-c";
    static constexpr std::string_view kSpecialItemSoundPath = "audio/special-item";
    static constexpr std::string_view kExplosionSoundPath = "audio/explosion";
    static constexpr std::string_view kItemSoundPath = "audio/item";
    static constexpr std::string_view kChestOpenSoundPath = "audio/chest-open";
    static constexpr std::string_view kShopBuySoundPath = "audio/shop-buy";
    static constexpr std::string_view kUpgradeBoughtSoundPath = "audio/upgrade-bought";

    // Level, blocks and hazards.
    static constexpr std::string_view kProjectileHitSoundPath = "audio/projectile-hit";
    static constexpr std::string_view kTimedHazardSoundPath = "audio/timed-hazard";
    static constexpr std::string_view kQuakeSoundPath = "audio/quake";
    static constexpr std::string_view kBossPhaseSoundAPath = "audio/boss-phase-a";
    static constexpr std::string_view kBossHitSoundPath = "audio/boss-hit";
    static constexpr std::string_view kTriggerZoneSoundPath = "audio/trigger-zone";
    static constexpr std::string_view kLevelEventSoundPath = "audio/level-event";
    static constexpr std::string_view kClockTickSoundPath = "audio/clock-tick";
    static constexpr std::string_view kLightSoundPath = "audio/light";

    // Menus and start-up.
    static constexpr std::string_view kSelectSoundPath = "audio/select";
    static constexpr std::string_view kCharacterSelectSoundPath = "audio/character-select";
    static constexpr std::string_view kMenuActionSoundPath = "audio/menu-action";
    // GameApp::OnStart fetches this clip for the host's click sounds, so a new path here changes
    // how interface clicks sound.
    static constexpr std::string_view kPreloadSoundAPath = "audio/click";
    static constexpr std::string_view kPreloadSoundBPath = "audio/dialog-open";

    // A null result can be passed straight to SoundEffects::PlayOnce, which ignores it, so callers
    // need no check of their own before playing.
    static Clip GetJumpSound();
    static Clip GetLandSoundA();
    static Clip GetLandSoundB();
    static Clip GetPlayerHitSound();
    static Clip GetHitSoundKind2();
    static Clip GetHitSoundKind3();
    static Clip GetHitSoundKind4();
    static Clip GetStuckSound();
    static Clip GetUnstuckSound();
    static Clip GetBounceSound();
    static Clip GetAbilityEmptySound();
    static Clip GetLoopSound();
    static Clip GetPointEffectSound();
    static Clip GetCoinSound();
    static Clip GetPickupSound();
    static Clip GetPickupSoundB();
    static Clip GetPowerUpSoundA();
    static Clip GetPowerUpSoundB();
    static Clip GetPowerUpSoundC();
    static Clip GetSpecialItemSound();
    static Clip GetExplosionSound();
    static Clip GetItemSound();
    static Clip GetChestOpenSound();
    static Clip GetShopBuySound();
    static Clip GetUpgradeBoughtSound();
    static Clip GetProjectileHitSound();
    static Clip GetTimedHazardSound();
    static Clip GetQuakeSound();
    static Clip GetBossPhaseSoundA();
    static Clip GetBossHitSound();
    static Clip GetTriggerZoneSound();
    static Clip GetLevelEventSound();
    static Clip GetClockTickSound();
    static Clip GetLightSound();
    static Clip GetSelectSound();
    static Clip GetCharacterSelectSound();
    static Clip GetMenuActionSound();
    static Clip GetPreloadSoundA();
    static Clip GetPreloadSoundB();

    // Variant families.
    static constexpr VariantSound kAbilitySound = {"audio/ability-{0}", 2};
    static constexpr VariantSound kPowerUpEffectSound = {"audio/power-up-effect-{0}", 2};
    // Picks among five files, whereas phase sound A above is one fixed path and spends no draw
    // from the shared generator.
    static constexpr VariantSound kBossPhaseSoundB = {"audio/boss-phase-b-{0}", 5};
    // The largest family: the draw is Next(1, 7), giving launcher-fire-a-1 to launcher-fire-a-6. B
    // and C have three files each, so their counts must not be raised to match.
    static constexpr VariantSound kLauncherFireSoundA = {"audio/launcher-fire-a-{0}", 6};
    static constexpr VariantSound kLauncherFireSoundB = {"audio/launcher-fire-b-{0}", 3};
    static constexpr VariantSound kLauncherFireSoundC = {"audio/launcher-fire-c-{0}", 3};
    static constexpr VariantSound kBlockSoundA = {"audio/block-a-{0}", 3};
    static constexpr VariantSound kBlockSoundB = {"audio/block-b-{0}", 3};
    static constexpr VariantSound kBlockSoundC = {"audio/block-c-{0}", 3};
    static constexpr VariantSound kSpawnSoundA = {"audio/spawn-a-{0}", 3};
    static constexpr VariantSound kSpawnSoundB = {"audio/spawn-b-{0}", 3};
    static constexpr VariantSound kSpawnSoundC = {"audio/spawn-c-{0}", 3};

    // These calls advance the shared generator, so they have a side effect: calling one just to
    // test for a file changes later random results.
    static Clip GetAbilitySound();
    static Clip GetPowerUpEffectSound();
    static Clip GetBossPhaseSoundB();
    static Clip GetLauncherFireSoundA();
    static Clip GetLauncherFireSoundB();
    static Clip GetLauncherFireSoundC();
    static Clip GetBlockSoundA();
    static Clip GetBlockSoundB();
    static Clip GetBlockSoundC();
    static Clip GetSpawnSoundA();
    static Clip GetSpawnSoundB();
    static Clip GetSpawnSoundC();

    // The hint voices of hint types 0..4; any other type speaks with type 0's.
    static constexpr std::array<std::string_view, 5> kHintPrefixes = {
        "hint-player", "hint-speaker", "hint-guide", "hint-level", "hint-touch"};
    static constexpr std::string_view kHintPathFormat = "audio/{0}-{1}";
    static constexpr int kHintVariants = 5;
    // Return one of the five lines of the hint type's voice.
    static Clip GetHintSound(int hintType);
};

}  // namespace game
