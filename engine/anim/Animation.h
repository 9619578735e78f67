#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AnimationClip;

// One clip of a legacy Animation, with its own speed and time.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    // Seconds into the clip; runs backwards at a negative speed.
    double time = 0.0;
    bool enabled = false;

    float length() const;
    float normalizedTime() const;
};

// The legacy animation component: clips by name, each a state with its own speed and time.
// Playing a state stops the others; a state that does not loop stops at its end. Stepped by
// the AnimationDriver with the frame's scaled delta.
class Animation : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~Animation() override;

    // Add a clip as a state of the name, replacing a state of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    // Play the state from its start; false when there is no such state.
    bool Play(std::string_view name);
    // Stop every state, rewinding it.
    void Stop();
    // Return whether the named state, or any state, plays.
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Return the state of the name, or null.
    AnimationState* operator[](std::string_view name);
    // Return the states in the order their clips were added.
    std::vector<AnimationState>& states() noexcept { return states_; }
    int GetClipCount() const noexcept { return static_cast<int>(states_.size()); }

    // Advance the playing states; called by the AnimationDriver.
    void Step(float deltaTime);
    // Return the enabled animations.
    static const std::vector<Animation*>& Enabled();

  private:
    std::vector<AnimationState> states_;
};

}  // namespace engine
