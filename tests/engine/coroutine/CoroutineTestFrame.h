#pragma once

#include <functional>

#include "engine/core/CoroutineScheduler.h"

namespace engine::testing_support {

// Where a frame is when code runs.
enum class Phase { Setup, Fixed, Update, Coroutines, EndOfFrame };

// Drives a scheduler the way the frame loop does, with a manual clock.
class CoroutineTestFrame {
  public:
    CoroutineScheduler scheduler;
    CoroutineClock clock;
    double timeScale = 1.0;
    double frameDelta = 0.25;
    int frame = 0;
    Phase phase = Phase::Setup;
    std::function<void()> onUpdate;

    // Run one frame: time step, one fixed step (none at time scale 0), Update, the coroutine
    // pass, the end of the frame.
    void Step() {
        ++frame;
        clock.realtime += frameDelta;
        clock.time += frameDelta * timeScale;
        scheduler.BeginFrame(clock);
        if (timeScale > 0.0) {
            phase = Phase::Fixed;
            scheduler.RunAfterFixedUpdate();
        }
        phase = Phase::Update;
        if (onUpdate) onUpdate();
        phase = Phase::Coroutines;
        scheduler.RunAfterUpdate();
        phase = Phase::EndOfFrame;
        scheduler.RunEndOfFrame();
        phase = Phase::Setup;
    }

    // Run the given number of frames.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
};

// Counts the frames alive: put one in a coroutine body to see its frame destroyed.
class Alive {
  public:
    explicit Alive(int& count) : count_(count) { ++count_; }
    ~Alive() { --count_; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;

  private:
    int& count_;
};

}  // namespace engine::testing_support
