/*
 * Turns elapsed time into a frame index and shows that frame's sprite by name. Play picks a clip,
 * sets time and rate and shows a frame at once. After that Update adds the frame time, and FrameAt
 * works out the index from the total time instead of counting steps, so a long frame can skip
 * several indices. Update touches the sprite just when the index changes.
 */
#include "engine/sprite/SpriteAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sprite/BaseSprite.h"
#include "engine/util/Debug.h"

namespace engine {

// Replacing in place keeps the clips' positions, so current_ still means the same slot. A rate
// already taken by Play stays until the next Play or SetClipFps.
void SpriteAnimator::AddClip(SpriteAnimationClip clip) {
    for (SpriteAnimationClip& existing : clips_) {
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

const SpriteAnimationClip* SpriteAnimator::GetClipByName(std::string_view name) const {
    for (const SpriteAnimationClip& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

const SpriteAnimationClip* SpriteAnimator::CurrentClip() const {
    return current_ >= 0 ? &clips_[static_cast<std::size_t>(current_)] : nullptr;
}

bool SpriteAnimator::IsPlaying(std::string_view name) const {
    const SpriteAnimationClip* clip = CurrentClip();
    return Playing() && clip != nullptr && clip->name == name;
}

void SpriteAnimator::Play(std::string_view name) {
    // A paused clip does not count as playing, so this starts it over.
    if (IsPlaying(name)) return;
    Play(name, 0.0f, 0.0f);
}

void SpriteAnimator::Play(std::string_view name, float clipStartTime, float overrideFps) {
    const SpriteAnimationClip* clip = GetClipByName(name);
    if (clip == nullptr) {
        Debug::LogError("SpriteAnimator '" + gameObject().name() + "': no clip named '" +
                        std::string(name) + "'");
        return;
    }
    // Kept as an index because adding a clip may move the vector's storage.
    current_ = static_cast<int>(clip - clips_.data());
    time_ = std::max(clipStartTime, 0.0f);
    fps_ = overrideFps > 0.0f ? overrideFps : clip->fps;
    playing_ = true;
    paused_ = false;
    ShowFrame();
}

void SpriteAnimator::Stop() {
    playing_ = false;
}

void SpriteAnimator::SetClipFps(float fps) {
    const SpriteAnimationClip* clip = CurrentClip();
    // A rate of 0 (a stopped world clock) stands for the clip's own, as the kit always did.
    fps_ = fps > 0.0f ? fps : (clip != nullptr ? clip->fps : 0.0f);
}

BaseSprite* SpriteAnimator::Target() {
    return gameObject().GetComponent<BaseSprite>();
}

int SpriteAnimator::FrameAt(float seconds) const {
    const SpriteAnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
    const int count = static_cast<int>(clip.frames.size());
    if (count == 0) return 0;
    // In double and wrapped before converting: a clip left running for days would overflow an
    // int frame counter. The small allowance keeps summed frame times (five 0.02 s frames make
    // 0.099999994 in float) from showing a frame one step late.
    const double step = std::floor(static_cast<double>(seconds) * fps_ + 1e-4);
    // Written as a negation so that NaN also returns here instead of reaching the casts below.
    if (!(step >= 0.0)) return 0;
    switch (clip.wrapMode) {
        case SpriteWrapMode::Loop:
            return static_cast<int>(std::fmod(step, count));
        case SpriteWrapMode::Once:
            return static_cast<int>(std::min<double>(step, count - 1));
        case SpriteWrapMode::PingPong: {
            // One frame would make the period 0, and fmod by 0 gives NaN.
            if (count == 1) return 0;
            const int period = 2 * (count - 1);
            const auto at = static_cast<int>(std::fmod(step, period));
            // Four frames have a period of 6 and run 0 1 2 3 2 1; at step 10 the remainder 4 gives
            // 6 - 4 = 2.
            return at < count ? at : period - at;
        }
        case SpriteWrapMode::Single:
            return 0;
    }
    return 0;
}

void SpriteAnimator::ShowFrame() {
    const SpriteAnimationClip* clip = CurrentClip();
    if (clip == nullptr || clip->frames.empty()) return;
    frame_ = FrameAt(time_);
    if (BaseSprite* sprite = Target())
        sprite->SetSprite(clip->frames[static_cast<std::size_t>(frame_)]);
}

void SpriteAnimator::Update() {
    if (!Playing()) return;
    // Not null here, as playing_ is set in Play alone, after current_.
    const SpriteAnimationClip* clip = CurrentClip();
    const int before = frame_;
    time_ += Time::deltaTime();
    // Stopping still lets the check below show the last frame: at 10 frames a second, a clip of 5
    // run once ends at 0.5 seconds, where FrameAt holds index 4.
    if (clip->wrapMode == SpriteWrapMode::Single ||
        (clip->wrapMode == SpriteWrapMode::Once && fps_ > 0.0f &&
         time_ * fps_ >= static_cast<float>(clip->frames.size()))) {
        playing_ = false;
    }
    if (FrameAt(time_) != before) ShowFrame();
}

}  // namespace engine
