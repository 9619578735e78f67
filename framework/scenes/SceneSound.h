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
// snapshot. Unset, they go to the sound manager (nothing happens while there is none); tests set
// them to watch the calls.
struct SceneSound {
    static inline std::function<std::shared_ptr<engine::AudioClip>(const std::string&)> LoadClip;
    static inline std::function<void(const std::shared_ptr<engine::AudioClip>&)> PlaySound;
    static inline std::function<void(bool)> SetDialogSnapshot;

    // Return the named clip, or null when there is none.
    static std::shared_ptr<engine::AudioClip> Load(const std::string& name);
    // Play the clip on the first effects source; a null clip plays nothing.
    static void Play(const std::shared_ptr<engine::AudioClip>& clip);
    // Move the music to (on) or from the dialog snapshot.
    static void DialogSnapshot(bool on);
};

}  // namespace orvo
