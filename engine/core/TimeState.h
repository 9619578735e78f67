#pragma once

namespace engine {

// The clock values of one runtime, as Time reports them. Times are kept in double so that
// long sessions keep millisecond precision; Time hands most of them out as floats.
struct TimeState {
    double time = 0.0;          // scaled seconds since start (inside fixed steps: fixedTime)
    double frameTime = 0.0;     // scaled seconds at the frame's start, outside fixed steps
    double unscaledTime = 0.0;  // real seconds of the frames so far, not capped
    double fixedTime = 0.0;     // scaled time of the last fixed step
    double levelLoadTime = 0.0;
    double realtime = 0.0;  // the real clock, for the manual clock of tests
    float deltaTime = 0.0f;
    float frameDeltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace engine
