/*
 * Holds the playback state of a source and hands it to one voice for the clip and one for each
 * one-shot. Play, Stop, Pause and seeking act on the voices directly, while the setters for
 * volume, pitch, loop, mute, blend and group only store a value. Sync, run once a frame, starts a
 * delayed clip when due, places the sound relative to the listener and passes the stored values
 * on. The enabled sources are kept in one static list, which Sync's caller walks.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// Throws before the caller stores anything, so a refused value leaves the old setting in place.
float Finite(float value, const char* what, const AudioSource& source) {
    if (!std::isfinite(value))
        throw ArgumentException(std::string("AudioSource '") + source.name() + "': " + what +
                                " must be finite, not " + std::to_string(value));
    return value;
}

}  // namespace

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
}

void AudioSource::OnEnable() {
    Sources().push_back(this);
}

void AudioSource::OnDisable() {
    std::erase(Sources(), this);
    // Once off the list the source gets no more Sync calls, so its voices must not play on.
    Stop();
}

const std::vector<AudioSource*>& AudioSource::Enabled() {
    return Sources();
}

// Volume 0.5, scale 0.8 and a group gain of 0.1 give a gain of 0.04. The position is the one the
// last Sync worked out.
VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings settings;
    const float groupGain = group_ ? group_->EffectiveGain() : 1.0f;
    settings.gain = mute_ ? 0.0f : volume_ * volumeScale * groupGain;
    settings.pitch = pitch_;
    settings.loop = loop_;
    settings.position = relativePosition_;
    return settings;
}

void AudioSource::ApplySettings() {
    voice_.Apply(Settings(1.0f));
    for (OneShot& shot : oneShots_) {
        VoiceSettings settings = Settings(shot.scale);
        // One-shots ignore the source's loop setting; a looping one would not end and be dropped
        // from the list.
        settings.loop = false;
        shot.voice.Apply(settings);
    }
}

void AudioSource::StartClip(double seconds) {
    voice_.Start(clip_, seconds, Settings(1.0f));
    if (paused_) voice_.SetPaused(true);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource '" + name() + "' is disabled and cannot play");
        return;
    }
    delay_ = -1.0;
    paused_ = false;
    if (!clip_) {
        voice_.Stop();
        return;
    }
    // A time set with SetTime wins and is used up by this start. Otherwise a negative pitch starts
    // at the clip's end, as there is nothing to play backwards from 0.
    const double at = startTime_ >= 0.0 ? startTime_ : (pitch_ < 0.0f ? clip_->length() : 0.0);
    startTime_ = -1.0;
    StartClip(at);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Play();
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource '" + name() + "' is disabled and cannot play");
        return;
    }
    voice_.Stop();
    paused_ = false;
    delay_ = seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource '" + name() + "': PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource '" + name() + "' is disabled and cannot play");
        return;
    }
    // Drop the finished ones first, so that the oldest, at the front, is cut off only when the
    // limit is reached by shots still playing.
    std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.voice.IsPlaying(); });
    if (static_cast<int>(oneShots_.size()) == kMaxOneShots) oneShots_.erase(oneShots_.begin());
    VoiceSettings settings = Settings(Finite(volumeScale, "the one-shot volume", *this));
    settings.loop = false;
    OneShot& shot = oneShots_.emplace_back(OneShot{AudioVoice(), volumeScale});
    const double at = pitch_ < 0.0f ? clip->length() : 0.0;
    shot.voice.Start(std::move(clip), at, settings);
}

void AudioSource::Stop() {
    delay_ = -1.0;
    paused_ = false;
    voice_.Stop();
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    voice_.SetPaused(true);
    for (OneShot& shot : oneShots_)
        shot.voice.SetPaused(true);
}

void AudioSource::UnPause() {
    paused_ = false;
    voice_.SetPaused(false);
    for (OneShot& shot : oneShots_)
        shot.voice.SetPaused(false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // One-shots do not count here.
    return delay_ >= 0.0 || voice_.IsPlaying();
}

float AudioSource::time() const {
    if (!voice_.IsPlaying()) return startTime_ >= 0.0 ? static_cast<float>(startTime_) : 0.0f;
    return static_cast<float>(voice_.time());
}

void AudioSource::SetTime(float seconds) {
    const double at = std::max(0.0f, Finite(seconds, "the time", *this));
    if (voice_.IsPlaying()) {
        voice_.Seek(at);
    } else {
        startTime_ = at;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback alone.
    if (clip == clip_) return;
    voice_.Stop();
    delay_ = -1.0;
    startTime_ = -1.0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::max(0.0f, Finite(volume, "the volume", *this));
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Finite(pitch, "the pitch", *this);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(Finite(blend, "the spatial blend", *this), 0.0f, 1.0f);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
}

void AudioSource::Sync(double realSeconds, const Transform* listener) {
    // A pause also freezes the countdown. The start falls on a frame: a delay of 0.05 with frames
    // of 0.016 seconds runs out in the fourth.
    if (delay_ >= 0.0 && !paused_) {
        delay_ -= realSeconds;
        if (delay_ <= 0.0) {
            delay_ = -1.0;
            if (clip_) StartClip(pitch_ < 0.0f ? clip_->length() : 0.0);
        }
    }
    if (spatialBlend_ > 0.0f) {
        // Without a listener, the world position serves as the offset from the origin. The blend
        // then scales the offset: 10 units to the right at blend 0.5 become 5, and a blend of 0
        // puts the sound at the listener.
        Vector3 offset = transform().position();
        if (listener != nullptr)
            offset = listener->InverseTransformDirection(offset - listener->position());
        // OpenAL's axes are right-handed: the listener faces -z where this engine's face +z.
        relativePosition_ = Vector3(offset.x, offset.y, -offset.z) * spatialBlend_;
    } else {
        relativePosition_ = Vector3();
    }
    if (!oneShots_.empty())
        std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.voice.IsPlaying(); });
    // Comes last, so a clip started above also gets this frame's position.
    ApplySettings();
}

}  // namespace engine
