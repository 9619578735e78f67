#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class SpriteCollection;
}  // namespace engine

namespace game {

// Clips by resource path, effects played at most once a frame, and the two sprite sets of the
// level blocks' overlays.
class SoundEffects {
  public:
    SoundEffects() = delete;

    // The sprite collections of the block overlays: special looks (set A), ordinary ones (set B).
    static constexpr std::string_view kSpriteSetA = "overlays-special";
    static constexpr std::string_view kSpriteSetB = "overlays";

    // Return the clip at the resource path, or null when there is none.
    static std::shared_ptr<engine::AudioClip> LoadClip(std::string_view path);
    // Play the clip once on the sound manager's main effects source, unless it already started
    // in this frame; a null clip, or no sound manager, plays nothing.
    static void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
    // Return whether the clip was started in this frame.
    static bool PlayedThisFrame(const std::shared_ptr<engine::AudioClip>& clip);
    // Return the overlay sprites of the special looks.
    static std::shared_ptr<engine::SpriteCollection> GetSpriteSetA();
    // Return the overlay sprites of the ordinary looks.
    static std::shared_ptr<engine::SpriteCollection> GetSpriteSetB();
};

}  // namespace game
