/*
 * Turns a sound role into a loaded clip. Getters with a single file hand their path constant to
 * SoundEffects::LoadClip; getters with numbered files go through Variant, which draws a number and
 * fills it into the family's path format before the same load; the hint getter builds its path
 * from a voice prefix and a drawn number. No clip is kept here, so a repeated call loads by path
 * again, and a caller that needs the same variant twice must hold on to the returned clip.
 */
#include "game/data/SoundRegistry.h"

#include <string>

#include "engine/util/Formatter.h"
#include "game/data/GameUtils.h"
#include "game/data/SoundEffects.h"

namespace game {

namespace {

// Draws the number first and loads second, so a draw is spent even when the file turns out to be
// missing and the result is null. The generator is the shared one that MazeCell also draws from,
// so an added or removed call here shifts the results that later users of the generator get.
SoundRegistry::Clip Variant(const SoundRegistry::VariantSound& sound) {
    // The upper bound of Next is exclusive, hence the + 1: with five variants the call is Next(1,
    // 6), which gives 1 to 5. Without it the last file of a family would never be drawn.
    const int v = GameUtils::SharedRandom().Next(1, sound.variants + 1);
    // With kBossPhaseSoundB and a draw of 3, audio/boss-phase-b-{0} becomes audio/boss-phase-b-3.
    return SoundEffects::LoadClip(engine::Format(sound.pathFormat, v));
}

}  // namespace

SoundRegistry::Clip SoundRegistry::GetJumpSound() {
    return SoundEffects::LoadClip(kJumpSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetLandSoundA() {
    return SoundEffects::LoadClip(kLandSoundAPath);
}
SoundRegistry::Clip SoundRegistry::GetLandSoundB() {
    return SoundEffects::LoadClip(kLandSoundBPath);
}
SoundRegistry::Clip SoundRegistry::GetPlayerHitSound() {
    return SoundEffects::LoadClip(kPlayerHitSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetHitSoundKind2() {
    return SoundEffects::LoadClip(kHitSoundKind2Path);
}
SoundRegistry::Clip SoundRegistry::GetHitSoundKind3() {
    return SoundEffects::LoadClip(kHitSoundKind3Path);
}
SoundRegistry::Clip SoundRegistry::GetHitSoundKind4() {
    return SoundEffects::LoadClip(kHitSoundKind4Path);
}
SoundRegistry::Clip SoundRegistry::GetStuckSound() {
    return SoundEffects::LoadClip(kStuckSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetUnstuckSound() {
    return SoundEffects::LoadClip(kUnstuckSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetBounceSound() {
    return SoundEffects::LoadClip(kBounceSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetAbilityEmptySound() {
    return SoundEffects::LoadClip(kAbilityEmptySoundPath);
}
SoundRegistry::Clip SoundRegistry::GetLoopSound() {
    return SoundEffects::LoadClip(kLoopSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetPointEffectSound() {
    return SoundEffects::LoadClip(kPointEffectSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetCoinSound() {
    return SoundEffects::LoadClip(kCoinSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetPickupSound() {
    return SoundEffects::LoadClip(kPickupSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetPickupSoundB() {
    return SoundEffects::LoadClip(kPickupSoundBPath);
}
SoundRegistry::Clip SoundRegistry::GetPowerUpSoundA() {
    return SoundEffects::LoadClip(kPowerUpSoundAPath);
}
SoundRegistry::Clip SoundRegistry::GetPowerUpSoundB() {
    return SoundEffects::LoadClip(kPowerUpSoundBPath);
}
SoundRegistry::Clip SoundRegistry::GetPowerUpSoundC() {
    return SoundEffects::LoadClip(kPowerUpSoundCPath);
}
SoundRegistry::Clip SoundRegistry::GetSpecialItemSound() {
    return SoundEffects::LoadClip(kSpecialItemSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetExplosionSound() {
    return SoundEffects::LoadClip(kExplosionSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetItemSound() {
    return SoundEffects::LoadClip(kItemSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetChestOpenSound() {
    return SoundEffects::LoadClip(kChestOpenSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetShopBuySound() {
    return SoundEffects::LoadClip(kShopBuySoundPath);
}
SoundRegistry::Clip SoundRegistry::GetUpgradeBoughtSound() {
    return SoundEffects::LoadClip(kUpgradeBoughtSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetProjectileHitSound() {
    return SoundEffects::LoadClip(kProjectileHitSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetTimedHazardSound() {
    return SoundEffects::LoadClip(kTimedHazardSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetQuakeSound() {
    return SoundEffects::LoadClip(kQuakeSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetBossPhaseSoundA() {
    return SoundEffects::LoadClip(kBossPhaseSoundAPath);
}
SoundRegistry::Clip SoundRegistry::GetBossHitSound() {
    return SoundEffects::LoadClip(kBossHitSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetTriggerZoneSound() {
    return SoundEffects::LoadClip(kTriggerZoneSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetLevelEventSound() {
    return SoundEffects::LoadClip(kLevelEventSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetClockTickSound() {
    return SoundEffects::LoadClip(kClockTickSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetLightSound() {
    return SoundEffects::LoadClip(kLightSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetSelectSound() {
    return SoundEffects::LoadClip(kSelectSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetCharacterSelectSound() {
    return SoundEffects::LoadClip(kCharacterSelectSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetMenuActionSound() {
    return SoundEffects::LoadClip(kMenuActionSoundPath);
}
SoundRegistry::Clip SoundRegistry::GetPreloadSoundA() {
    return SoundEffects::LoadClip(kPreloadSoundAPath);
}
// GameApp uses this clip both for dialogs that open and for dialogs that close, so changing its
// path changes both.
SoundRegistry::Clip SoundRegistry::GetPreloadSoundB() {
    return SoundEffects::LoadClip(kPreloadSoundBPath);
}
// PlayedThisFrame looks clips up by pointer, so asking it about the result of a second call here
// may test the other variant; keep the clip that went to PlayOnce and ask about that one.
SoundRegistry::Clip SoundRegistry::GetAbilitySound() {
    return Variant(kAbilitySound);
}
SoundRegistry::Clip SoundRegistry::GetPowerUpEffectSound() {
    return Variant(kPowerUpEffectSound);
}
SoundRegistry::Clip SoundRegistry::GetBossPhaseSoundB() {
    return Variant(kBossPhaseSoundB);
}
SoundRegistry::Clip SoundRegistry::GetLauncherFireSoundA() {
    return Variant(kLauncherFireSoundA);
}
SoundRegistry::Clip SoundRegistry::GetLauncherFireSoundB() {
    return Variant(kLauncherFireSoundB);
}
SoundRegistry::Clip SoundRegistry::GetLauncherFireSoundC() {
    return Variant(kLauncherFireSoundC);
}
SoundRegistry::Clip SoundRegistry::GetBlockSoundA() {
    return Variant(kBlockSoundA);
}
SoundRegistry::Clip SoundRegistry::GetBlockSoundB() {
    return Variant(kBlockSoundB);
}
SoundRegistry::Clip SoundRegistry::GetBlockSoundC() {
    return Variant(kBlockSoundC);
}
SoundRegistry::Clip SoundRegistry::GetSpawnSoundA() {
    return Variant(kSpawnSoundA);
}
SoundRegistry::Clip SoundRegistry::GetSpawnSoundB() {
    return Variant(kSpawnSoundB);
}
SoundRegistry::Clip SoundRegistry::GetSpawnSoundC() {
    return Variant(kSpawnSoundC);
}

// Type 3 with a draw of 2 loads audio/hint-level-2; type 7 or -1 falls back to entry 0 and loads
// one of the audio/hint-player lines.
SoundRegistry::Clip SoundRegistry::GetHintSound(int hintType) {
    // Both ends are tested on the signed value, before the cast below: -1 cast to std::size_t
    // would be a huge number and index far past the array.
    const bool known = hintType >= 0 && hintType < static_cast<int>(kHintPrefixes.size());
    const std::string_view prefix = kHintPrefixes[known ? static_cast<std::size_t>(hintType) : 0];
    const int v = GameUtils::SharedRandom().Next(1, kHintVariants + 1);
    return SoundEffects::LoadClip(engine::Format(kHintPathFormat, prefix, v));
}

}  // namespace game
