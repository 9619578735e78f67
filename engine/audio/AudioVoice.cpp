#include "engine/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// OpenAL Soft steps a source by at most this pitch; faster settings play at the limit.
constexpr float kMaxPitch = 10.0f;
// A turn's faded-out source is freed at the second settings update after it: by then OpenAL has
// mixed the fade, also on a device mixing on its own thread.
constexpr int kFadingFrames = 2;
// Distances as the original's logarithmic roll-off: full level within 1 unit, none beyond 500.
constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 500.0f;

ALint SourceState(unsigned source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioVoice::~AudioVoice() {
    Release();
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept {
    *this = std::move(other);
}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this == &other) return *this;
    Release();
    clip_ = std::move(other.clip_);
    applied_ = other.applied_;
    source_ = std::exchange(other.source_, 0u);
    fading_ = std::exchange(other.fading_, 0u);
    fadingFrames_ = other.fadingFrames_;
    device_ = std::exchange(other.device_, 0u);
    reversed_ = other.reversed_;
    paused_ = other.paused_;
    started_ = std::exchange(other.started_, false);
    maxGain_ = other.maxGain_;
    return *this;
}

bool AudioVoice::Bound() const noexcept {
    return source_ != 0 && device_ == AudioDevice::CurrentId();
}

void AudioVoice::Release() noexcept {
    ReleaseFading();
    if (Bound()) AudioDevice::Current()->DeleteSource(source_);
    source_ = 0;
    device_ = 0;
}

void AudioVoice::ReleaseFading() noexcept {
    if (fading_ != 0 && device_ == AudioDevice::CurrentId()) {
        alSourceStop(fading_);
        AudioDevice::Current()->DeleteSource(fading_);
    }
    fading_ = 0;
}

void AudioVoice::Start(std::shared_ptr<AudioClip> clip, double seconds,
                       const VoiceSettings& settings) {
    // The old clip lives until its buffer is off the source: a buffer in use cannot be freed.
    const std::shared_ptr<AudioClip> previous = std::exchange(clip_, std::move(clip));
    started_ = clip_ != nullptr;
    paused_ = false;
    applied_ = settings;
    ReleaseFading();
    if (!started_) {
        Stop();
        return;
    }
    Bind(settings.pitch < 0.0f, seconds, settings);
}

void AudioVoice::Adopt(unsigned source) {
    source_ = source;
    device_ = AudioDevice::CurrentId();
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_REFERENCE_DISTANCE, kMinDistance);
    alSourcef(source_, AL_MAX_DISTANCE, kMaxDistance);
    maxGain_ = 1.0f;
}

void AudioVoice::Bind(bool reversed, double seconds, const VoiceSettings& settings) {
    reversed_ = reversed;
    AudioDevice* device = AudioDevice::Current();
    if (device == nullptr) return;
    if (!Bound()) Adopt(device->MakeSource());
    // Rewound, not stopped: a rewound source starts from the offset set below when played.
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(clip_->Buffer(reversed)));
    SetOffset(seconds);
    // Every setting goes through once: the source may have played another clip before.
    applied_.gain = -1.0f;
    applied_.pitch = 0.0f;
    applied_.loop = !settings.loop;
    applied_.position = Vector3(NAN, NAN, NAN);
    Apply(settings);
    UpdateRunState();
}

void AudioVoice::Stop() {
    started_ = false;
    paused_ = false;
    ReleaseFading();
    if (Bound()) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_.reset();
}

void AudioVoice::SetPaused(bool paused) {
    paused_ = paused;
    UpdateRunState();
}

void AudioVoice::Apply(const VoiceSettings& settings) {
    if (!started_ || !Bound()) {
        applied_ = settings;
        if (started_ && settings.pitch != 0.0f) reversed_ = settings.pitch < 0.0f;
        return;
    }
    if (fading_ != 0 && ++fadingFrames_ >= kFadingFrames) ReleaseFading();
    if (settings.pitch != 0.0f && (settings.pitch < 0.0f) != reversed_) {
        // Only a playing voice turns round; one that reached its end stays ended.
        if (!IsPlaying()) return;
        Turn(settings);
        return;
    }
    if (settings.gain != applied_.gain) {
        const float gain = std::max(0.0f, settings.gain);
        // OpenAL clamps the gain to the source's maximum, 1 unless raised; it is only ever
        // raised, since the gain itself is exact below it.
        if (gain > maxGain_) {
            maxGain_ = gain;
            alSourcef(source_, AL_MAX_GAIN, gain);
        }
        alSourcef(source_, AL_GAIN, gain);
    }
    if (settings.pitch != applied_.pitch) {
        const bool holdChanged = (settings.pitch == 0.0f) != (applied_.pitch == 0.0f);
        if (settings.pitch != 0.0f)
            alSourcef(source_, AL_PITCH, std::min(std::fabs(settings.pitch), kMaxPitch));
        applied_.pitch = settings.pitch;
        if (holdChanged) UpdateRunState();
    }
    if (settings.loop != applied_.loop) alSourcei(source_, AL_LOOPING, settings.loop);
    if (std::isnan(applied_.position.x) || !(settings.position == applied_.position))
        alSource3f(source_, AL_POSITION, settings.position.x, settings.position.y,
                   settings.position.z);
    applied_ = settings;
}

void AudioVoice::Turn(const VoiceSettings& settings) {
    const double at = time();
    ReleaseFading();
    unsigned next = 0;
    try {
        next = AudioDevice::Current()->MakeSource();
    } catch (const EngineException&) {
        // Out of sources: turn on the one source, with the click.
        Bind(settings.pitch < 0.0f, at, settings);
        return;
    }
    // OpenAL Soft ramps a gain change over the next mix, and fades in a source started at an
    // offset over the same mix: the old buffer fades out as the new one fades in.
    alSourcef(source_, AL_GAIN, 0.0f);
    fading_ = source_;
    fadingFrames_ = 0;
    Adopt(next);
    Bind(settings.pitch < 0.0f, at, settings);
}

void AudioVoice::UpdateRunState() {
    if (!started_ || !Bound()) return;
    const bool run = !paused_ && applied_.pitch != 0.0f;
    if (!run) ReleaseFading();
    const ALint state = SourceState(source_);
    if (run && (state == AL_INITIAL || state == AL_PAUSED)) alSourcePlay(source_);
    if (!run && state == AL_PLAYING) alSourcePause(source_);
}

void AudioVoice::Seek(double seconds) {
    if (!started_ || !Bound()) return;
    ReleaseFading();
    SetOffset(seconds);
}

void AudioVoice::SetOffset(double seconds) {
    const ALint frames = clip_->samples();
    if (frames <= 0) return;
    const double wanted = std::isfinite(seconds) ? seconds * clip_->frequency() : 0.0;
    auto forward = static_cast<ALint>(std::clamp(wanted, 0.0, static_cast<double>(frames)));
    // The reversed buffer runs from the clip's end: forward frame f is reversed frame n - f.
    ALint offset = reversed_ ? frames - forward : forward;
    offset = std::clamp<ALint>(offset, 0, frames - 1);
    alSourcei(source_, AL_SAMPLE_OFFSET, offset);
}

bool AudioVoice::IsPlaying() const {
    if (!started_) return false;
    if (!Bound()) return true;
    return SourceState(source_) != AL_STOPPED;
}

double AudioVoice::time() const {
    if (!started_ || !Bound()) return 0.0;
    if (SourceState(source_) == AL_STOPPED) return 0.0;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    const ALint frames = clip_->samples();
    const ALint forward = reversed_ ? frames - offset : offset;
    return static_cast<double>(forward) / clip_->frequency();
}

}  // namespace engine
