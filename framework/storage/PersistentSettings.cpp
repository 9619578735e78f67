/*
 * Keeps two switches in the settings tree and mirrors them, inverted, into a mute target. The
 * store and the target may come up in either order: OnLoaded pushes the switches when the look-up
 * already finds a target, and ApplySavedMutes serves a target that starts later. Both the current
 * store and the look-up are process-wide statics created on first use.
 */
#include "framework/storage/PersistentSettings.h"

namespace orvo {

PersistentSettings::PersistentSettings() : SettingsStore(kFileName) {}

std::unique_ptr<PersistentSettings>& PersistentSettings::CurrentSlot() {
    static std::unique_ptr<PersistentSettings> current;
    return current;
}

PersistentSettings::SoundMuteLookup& PersistentSettings::MuteLookup() {
    static SoundMuteLookup lookup = nullptr;
    return lookup;
}

SoundMuteTarget* PersistentSettings::FindMuteTarget() {
    return MuteLookup() ? MuteLookup()() : nullptr;
}

PersistentSettings& PersistentSettings::Current() {
    auto& current = CurrentSlot();
    if (!current) {
        throw engine::NullReferenceException(
            "PersistentSettings::Current: no settings are registered; call GetSettings first");
    }
    return *current;
}

bool PersistentSettings::MusicEnabled() {
    return Read(musicEnabledCache_, kMusicKey);
}

bool PersistentSettings::SoundEnabled() {
    return Read(soundEnabledCache_, kSoundKey);
}

void PersistentSettings::SetMusicEnabled(bool value) {
    if (!Write(musicEnabledCache_, kMusicKey, value)) return;
    if (SoundMuteTarget* target = FindMuteTarget()) target->SetMusicMuted(!value);
}

void PersistentSettings::SetSoundEnabled(bool value) {
    if (!Write(soundEnabledCache_, kSoundKey, value)) return;
    if (SoundMuteTarget* target = FindMuteTarget()) target->SetSoundMuted(!value);
}

void PersistentSettings::ApplySavedMutes(SoundMuteTarget& target) {
    const auto& current = CurrentSlot();
    if (current && current->IsLoaded()) current->ApplyMutes(target);
}

void PersistentSettings::OnLoaded() {
    if (SoundMuteTarget* target = FindMuteTarget()) ApplyMutes(*target);
}

void PersistentSettings::ApplyMutes(SoundMuteTarget& target) {
    target.SetMusicMuted(!MusicEnabled());
    target.SetSoundMuted(!SoundEnabled());
}

// The empty optional means "not read yet", which a plain bool could not tell from a stored false;
// the tree is consulted only then.
bool PersistentSettings::Read(std::optional<bool>& cache, const char* key) {
    if (!cache) cache = JsonObject::GetBool(Data().get(), key, true);
    return *cache;
}

bool PersistentSettings::Write(std::optional<bool>& cache, const char* key, bool value) {
    // Compares with the effective value, default included: setting true while the key is absent
    // changes nothing, so the store is not marked dirty and the setters return before reaching the
    // target.
    if (Read(cache, key) == value) return false;
    MarkDirty();
    cache = value;
    JsonObject::SetBool(Data().get(), key, value);
    return true;
}

}  // namespace orvo
