#pragma once

#include "engine/core/Runtime.h"

namespace engine {

// A runtime for tests and headless runs: manual real clock, no window, a fixed real delta per
// frame. Each instance is a fresh engine; all engine state goes with it.
class HeadlessRuntime {
  public:
    explicit HeadlessRuntime(double frameDelta = 0.02, RuntimeOptions options = {});

    // Run n frames of the fixed delta.
    void StepFrames(int n);
    // Run as many frames of the fixed delta as cover the seconds (at least one).
    void StepSeconds(double seconds);
    // Run one frame with its own real delta.
    void StepOnce(double realDeltaSeconds) { runtime_.Step(realDeltaSeconds); }

    double frameDelta() const noexcept { return frameDelta_; }
    void SetFrameDelta(double seconds) noexcept { frameDelta_ = seconds; }
    Runtime& runtime() noexcept { return runtime_; }

  private:
    static RuntimeOptions Manual(RuntimeOptions options) {
        options.manualClock = true;
        return options;
    }

    Runtime runtime_;
    double frameDelta_;
};

}  // namespace engine
