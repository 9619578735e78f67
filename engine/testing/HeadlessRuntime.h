#pragma once

#include <memory>

#include "engine/anim/AnimationDriver.h"
#include "engine/audio/AudioDriver.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleDriver.h"

namespace engine {

// A runtime for tests and headless runs: manual real clock, no window, a fixed real delta per
// frame, animation, particles, and audio mixed in step with the clock on the null output. Each
// instance is a fresh engine; all engine state goes with it.
class HeadlessRuntime {
  public:
    explicit HeadlessRuntime(double frameDelta = 0.02, RuntimeOptions options = {});
    ~HeadlessRuntime();

    // Run n frames of the fixed delta.
    void StepFrames(int n);
    // Run as many frames of the fixed delta as cover the seconds (at least one).
    void StepSeconds(double seconds);
    // Run one frame with its own real delta.
    void StepOnce(double realDeltaSeconds) { runtime_.Step(realDeltaSeconds); }

    double frameDelta() const noexcept { return frameDelta_; }
    void SetFrameDelta(double seconds) noexcept { frameDelta_ = seconds; }
    Runtime& runtime() noexcept { return runtime_; }
    AudioDriver& audio() noexcept { return *audio_; }
    // Send the sound elsewhere (a wave file, say); call it before anything plays, since sounds
    // already playing go silent.
    void SetAudioOutput(const AudioOutput& output);

  private:
    static RuntimeOptions Manual(RuntimeOptions options) {
        options.manualClock = true;
        return options;
    }

    Runtime runtime_;
    AnimationDriver animation_;
    ParticleDriver particles_;
    std::unique_ptr<AudioDriver> audio_;
    double frameDelta_;
};

}  // namespace engine
