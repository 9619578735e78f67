#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/sprite/SpriteAnimationClip.h"

namespace engine {

class BaseSprite;

// Plays clips of frame names on the sprite of its object, advanced by the scaled frame time.
class SpriteAnimator : public MonoBehaviour {
  public:
    // The clips this animator can play; a later clip of a name already held replaces it.
    void AddClip(SpriteAnimationClip clip);
    const std::vector<SpriteAnimationClip>& clips() const noexcept { return clips_; }
    // Return the clip of the name, or null.
    const SpriteAnimationClip* GetClipByName(std::string_view name) const;

    // Play the clip of the name from its start at its own rate; a missing clip logs an error
    // and changes nothing. Playing the clip already playing goes on where it is.
    void Play(std::string_view name);
    // Play from a time into the clip (seconds) at a rate (frames per second; 0 means the clip's
    // own), restarting even when it plays already.
    void Play(std::string_view name, float clipStartTime, float overrideFps);
    void Stop();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool Playing() const noexcept { return playing_ && !paused_; }
    bool IsPlaying(std::string_view name) const;
    const SpriteAnimationClip* CurrentClip() const;
    // The rate the current clip plays at; setting 0 means the clip's own rate.
    float ClipFps() const noexcept { return fps_; }
    void SetClipFps(float fps);
    // Seconds into the current clip.
    float ClipTime() const noexcept { return time_; }
    // The frame index shown.
    int CurrentFrame() const noexcept { return frame_; }

    void Update() override;

  private:
    BaseSprite* Target();
    void ShowFrame();
    int FrameAt(float seconds) const;

    std::vector<SpriteAnimationClip> clips_;
    int current_ = -1;
    float time_ = 0.0f;
    float fps_ = 0.0f;
    int frame_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
