/*
 * Plays named clips on a game object. Enabled components enter a shared list, through which a
 * driver can reach them and call Step each frame. Play picks one state and Step moves its time,
 * samples the pose, fires the events passed and stops a state that has run out.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The pointers don't own the components; OnDisable and the destructor take them out.
std::vector<Animation*>& Animations() {
    static std::vector<Animation*> animations;
    return animations;
}

// Whether the state plays on past its clip's end (holding the last pose for ClampForever).
bool PlaysOn(const AnimationClip& clip) {
    return clip.isLooping() || clip.wrapMode == WrapMode::ClampForever;
}

}  // namespace

float AnimationState::length() const {
    return clip ? clip->length() : 0.0f;
}

// The result isn't clamped: 3 seconds into a looping 2-second clip gives 1.5. A missing or
// zero-length clip gives 0, which avoids a division by zero.
float AnimationState::normalizedTime() const {
    const float span = length();
    return span > 0.0f ? static_cast<float>(time / span) : 0.0f;
}

// Covers a component destroyed while still listed; erasing one that is already gone changes
// nothing.
Animation::~Animation() {
    std::erase(Animations(), this);
}

void Animation::OnEnable() {
    Animations().push_back(this);
}

void Animation::OnDisable() {
    std::erase(Animations(), this);
}

const std::vector<Animation*>& Animation::Enabled() {
    return Animations();
}

// A replaced clip keeps the state's speed, time and enabled flag. Adding a new state may move the
// others in memory, so pointers from operator[] don't survive it.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    for (AnimationState& state : states_) {
        if (state.name == name) {
            state.clip = std::move(clip);
            return;
        }
    }
    AnimationState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    states_.push_back(std::move(state));
}

bool Animation::Play(std::string_view name) {
    AnimationState* chosen = (*this)[name];
    // Checked before anything is stopped, so a failed call leaves the current state playing.
    if (chosen == nullptr || !chosen->clip) return false;
    for (AnimationState& state : states_)
        state.enabled = false;
    chosen->enabled = true;
    // A negative speed starts at the clip's end and runs down to 0.
    chosen->time = chosen->speed < 0.0f ? chosen->length() : 0.0;
    return true;
}

void Animation::Stop() {
    for (AnimationState& state : states_) {
        state.enabled = false;
        state.time = 0.0;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& state : states_) {
        if (state.name == name) return state.enabled;
    }
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& state) { return state.enabled; });
}

AnimationState* Animation::operator[](std::string_view name) {
    for (AnimationState& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

void Animation::Step(float deltaTime) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& state = states_[i];
        if (!state.enabled || !state.clip) continue;
        // This copy keeps the clip alive if an event handler replaces it in the state.
        const std::shared_ptr<AnimationClip> clip = state.clip;
        const double previous = state.time;
        state.time += static_cast<double>(deltaTime) * state.speed;
        const double length = clip->length();
        // Time must have moved, or a state just started at 0 would end on a step of zero. For a
        // 1-second clip at 0.9, a step of 0.2 gives 1.1 and ends it, after the pose and events are
        // handled.
        const bool ended = !PlaysOn(*clip) && state.time != previous &&
                           (state.time >= length || state.time <= 0.0);
        clip->SampleAnimation(gameObject(), clip->WrapTime(state.time));
        // Events fire only when time moves forward; reversed playback fires none.
        if (state.time > previous) clip->FireEvents(gameObject(), previous, state.time);
        // Event handlers may have changed the states.
        if (i >= states_.size() || states_[i].clip != clip) continue;
        // Indexes the vector again because a handler that added a clip may have left the state
        // reference dangling.
        if (ended) {
            states_[i].enabled = false;
            states_[i].time = 0.0;
        }
    }
}

}  // namespace engine
