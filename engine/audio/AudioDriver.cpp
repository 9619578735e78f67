/*
 * Ties the sound to the runtime's frames: the output is opened before the Render hook is added,
 * and each hook call measures the real time since the last one, syncs the enabled sources with it
 * and then mixes that same span.
 */
#include "engine/audio/AudioDriver.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioDriver::AudioDriver(Runtime& runtime, AudioOutput output)
    : runtime_(runtime), device_(std::make_unique<AudioDevice>(output)) {
    AudioClip::RegisterLoaders();
    AudioMixer::RegisterLoaders();
    // Count from here, so the first frame does not mix time from before the driver.
    lastRealtime_ = runtime_.realtimeSinceStartup();
    hook_ = runtime_.AddHook(FramePhase::Render, [this] { Frame(); });
}

AudioDriver::~AudioDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

void AudioDriver::Frame() {
    const double now = runtime_.realtimeSinceStartup();
    // A clock that stepped back gives a span of 0.
    const double elapsed = now > lastRealtime_ ? now - lastRealtime_ : 0.0;
    lastRealtime_ = now;
    const AudioListener* listener = AudioListener::Active();
    const Transform* ears = listener != nullptr ? &listener->transform() : nullptr;
    for (AudioSource* source : AudioSource::Enabled())
        source->Sync(elapsed, ears);
    device_->Advance(elapsed);
}

void AudioDriver::FlushOutput() {
    device_->Flush();
}

}  // namespace engine
