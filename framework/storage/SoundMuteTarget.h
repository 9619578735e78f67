#pragma once

namespace orvo {

// What the user settings need of the sound manager: muting music and effects. The sound manager
// implements it and registers a look-up with PersistentSettings::SetSoundMuteLookup.
class SoundMuteTarget {
  public:
    // Mute or unmute the music.
    virtual void SetMusicMuted(bool muted) = 0;
    // Mute or unmute the sound effects.
    virtual void SetSoundMuted(bool muted) = 0;

  protected:
    ~SoundMuteTarget() = default;
};

}  // namespace orvo
