#pragma once

namespace engine {

// The frame clock of the running runtime. Scaled values stop at time scale 0; unscaled and
// real ones go on. Inside fixed steps deltaTime is fixedDeltaTime and time is fixedTime.
class Time {
  public:
    // Scaled seconds of this frame: min(real delta, maximumDeltaTime) x timeScale.
    static float deltaTime();
    // Real seconds of this frame, not capped.
    static float unscaledDeltaTime();
    // deltaTime smoothed over recent frames.
    static float smoothDeltaTime();
    static float timeScale();
    // Set the time scale; negative or non-finite values raise ArgumentOutOfRangeException.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    // Set the fixed step; values not above 0 raise ArgumentOutOfRangeException.
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Scaled seconds since start, at the start of this frame (or of this fixed step).
    static float time();
    static double timeAsDouble();
    // Real seconds of all frames so far.
    static float unscaledTime();
    // Scaled time of the latest fixed step.
    static float fixedTime();
    // Real seconds since the runtime started, read now (with the manual clock: as set).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Scaled seconds since the last single-mode scene load.
    static float timeSinceLevelLoad();
    // Frames completed before this one (0 during the first frame).
    static int frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
