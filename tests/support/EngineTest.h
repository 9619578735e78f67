#pragma once

#include <gtest/gtest.h>

#include "engine/testing/HeadlessRuntime.h"

namespace engine {

// A test with a fresh headless engine: 0.02 s frames, manual real clock.
class EngineTest : public ::testing::Test {
  protected:
    void StepFrames(int n) { engine_.StepFrames(n); }
    void StepSeconds(double seconds) { engine_.StepSeconds(seconds); }
    Runtime& runtime() { return engine_.runtime(); }

    HeadlessRuntime engine_;
};

}  // namespace engine
