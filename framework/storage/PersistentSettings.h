#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/util/Exceptions.h"
#include "framework/storage/SettingsStore.h"
#include "framework/storage/SoundMuteTarget.h"

namespace orvo {

// The user-settings store: the one process-wide current store (the game's whole save file
// derives from it), with the music and sound-effects settings, mirrored into the sound manager.
class PersistentSettings : public SettingsStore {
  public:
    // The logical file name of the user settings.
    static constexpr const char* kFileName = "settings.dat";
    // Keys of the two settings; stored data depends on them, so they never change.
    static constexpr const char* kMusicKey = "musicEnabled";
    static constexpr const char* kSoundKey = "soundEnabled";

    // Return the sound manager's mute target, or null when none is present.
    using SoundMuteLookup = SoundMuteTarget* (*)();

    PersistentSettings();

    // Return the registered current store; NullReferenceException when none is registered.
    static PersistentSettings& Current();
    // Return whether a current store is registered.
    static bool HasCurrent() { return CurrentSlot() != nullptr; }
    // Return the current store as a T, creating and registering a T when none is registered;
    // InvalidCastException when the registered store is not a T.
    template <typename T>
    static T& GetSettings();
    // Unregister the current store (for tests; the game keeps it for the whole process).
    static void ResetCurrent() { CurrentSlot().reset(); }

    // Return whether music is on (default true); cached after the first read.
    bool MusicEnabled();
    // Turn music on or off: a change is stored, marks the store dirty and mutes or unmutes the
    // music when a sound manager is present.
    void SetMusicEnabled(bool value);
    // Return whether sound effects are on (default true); cached after the first read.
    bool SoundEnabled();
    // Turn sound effects on or off, like SetMusicEnabled.
    void SetSoundEnabled(bool value);

    // Set how the sound manager is found (null: never present). The sound manager registers it.
    static void SetSoundMuteLookup(SoundMuteLookup lookup) { MuteLookup() = lookup; }
    // Mute or unmute the target as the current store's saved switches say, when a store is
    // registered and loaded; nothing otherwise. A sound manager calls it when it starts.
    static void ApplySavedMutes(SoundMuteTarget& target);

  protected:
    // Hand the loaded switches to the sound manager, so the saved mutes hold from the start and
    // not only after a change. Subclasses that load more call this first.
    void OnLoaded() override;

  private:
    void ApplyMutes(SoundMuteTarget& target);
    static std::unique_ptr<PersistentSettings>& CurrentSlot();
    static SoundMuteLookup& MuteLookup();
    static SoundMuteTarget* FindMuteTarget();
    bool Read(std::optional<bool>& cache, const char* key);
    bool Write(std::optional<bool>& cache, const char* key, bool value);

    std::optional<bool> musicEnabledCache_;
    std::optional<bool> soundEnabledCache_;
};

template <typename T>
T& PersistentSettings::GetSettings() {
    static_assert(std::is_base_of_v<PersistentSettings, T>,
                  "GetSettings needs a subclass of PersistentSettings");
    auto& current = CurrentSlot();
    if (!current) current = std::make_unique<T>();
    auto* typed = dynamic_cast<T*>(current.get());
    if (typed == nullptr) {
        throw engine::InvalidCastException(
            "PersistentSettings::GetSettings: the registered settings are not of the asked type");
    }
    return *typed;
}

}  // namespace orvo
