#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace orvo {

// Where scene and dialog requests reach the sound manager: loading a clip by name, playing a
// request's sound on the first effects source, and moving the music to and from the dialog
// snapshot. The sound manager fills these in when it starts; unset, requests play no sound and
// the music stays where it is.
struct SceneSound {
    static inline std::function<std::shared_ptr<engine::AudioClip>(const std::string&)> LoadClip;
    static inline std::function<void(const std::shared_ptr<engine::AudioClip>&)> PlaySound;
    static inline std::function<void(bool)> SetDialogSnapshot;

    // Return the named clip, or null when there is no loader.
    static std::shared_ptr<engine::AudioClip> Load(const std::string& name) {
        return LoadClip ? LoadClip(name) : nullptr;
    }
    static void Play(const std::shared_ptr<engine::AudioClip>& clip) {
        if (clip != nullptr && PlaySound) PlaySound(clip);
    }
    static void DialogSnapshot(bool on) {
        if (SetDialogSnapshot) SetDialogSnapshot(on);
    }
};

}  // namespace orvo
