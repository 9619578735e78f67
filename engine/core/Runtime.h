#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GuiEvent.h"

namespace engine {

class SceneSystem;
class World;

// Points of the frame where subsystems plug in their work, in frame order.
enum class FramePhase {
    BeginFrame,  // platform events into input state (the work queue is drained right after)
    FixedStep,   // after each FixedUpdate: the physics step and its callbacks
    Animate,     // after Update and its coroutines, before LateUpdate: animation
    Render,      // after LateUpdate
    Gui,         // after the OnGUI messages of the frame's GUI events
    EndOfFrame,  // after end-of-frame coroutines, before the destroy flush
};

struct RuntimeOptions {
    // The real clock advances only by Step's deltas and AdvanceRealtime (deterministic tests
    // and headless runs); otherwise it reads the system's steady clock.
    bool manualClock = false;
    // Frames an asynchronous scene load takes before its scene is built (at least 1).
    int sceneLoadFrames = 1;
};

// The engine's frame loop and the owner of all engine state (objects, scenes, time,
// coroutines). Exactly one runtime may exist at a time; the shell makes one and calls Step
// once per frame, tests make a fresh one per test.
class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    // Shut down if that has not happened.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Return the running runtime, or null.
    static Runtime* Current() noexcept;

    // Run one whole frame: begin-frame hooks and the main-thread work queue, scene loads, time,
    // fixed steps (FixedUpdate, fixed-step hooks, fixed-update waits), Update, coroutines,
    // animate hooks, LateUpdate, render hooks, OnGUI for queued GUI events, GUI hooks, end-of-frame
    // waits, end-of-frame hooks, the destroy flush.
    void Step(double realDeltaSeconds);
    // Send OnApplicationPause(paused) to every awake MonoBehaviour of an active object.
    void SendApplicationPause(bool paused);
    // Send OnApplicationQuit to every awake MonoBehaviour of an active object, once.
    void SendApplicationQuit();
    // Destroy every object (OnDisable, OnDestroy) and stop everything; Step may not follow.
    void Shutdown();
    bool isShutDown() const noexcept { return shutDown_; }
    bool isQuitting() const noexcept { return quitSent_; }

    // Register work for a phase; hooks of one phase run in registration order. Return an id
    // for RemoveHook.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);
    // Queue a GUI event for this frame's OnGUI messages.
    void QueueGuiEvent(const GuiEvent& event);
    // Run work on the main thread at the start of the next frame (MainThreadQueue). Safe
    // from any thread.
    static void PostToMainThread(std::function<void()> work);

    // Real seconds since the runtime started.
    double realtimeSinceStartup() const;
    // Advance the manual real clock without running a frame (tests of realtime waits).
    void AdvanceRealtime(double seconds);
    const RuntimeOptions& options() const noexcept { return options_; }
    World& world() noexcept { return *world_; }
    SceneSystem& scenes() noexcept { return *scenes_; }
    // Return the scheduler MonoBehaviour::StartCoroutine hands coroutines to.
    CoroutineScheduler& coroutines() noexcept { return coroutines_; }

  private:
    struct Hook {
        int id;
        std::shared_ptr<std::function<void()>> run;  // shared: a running hook may remove itself
    };

    void RunHooks(FramePhase phase);
    void RunFixedSteps();
    void AdvanceTime(double realDeltaSeconds);
    CoroutineClock ClockNow() const;

    RuntimeOptions options_;
    // Declared before the world: objects stop their coroutines while the world is torn down.
    CoroutineScheduler coroutines_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneSystem> scenes_;
    std::vector<std::vector<Hook>> hooks_;
    std::vector<GuiEvent> guiEvents_;
    std::vector<GuiEvent> guiBatch_;
    std::chrono::steady_clock::time_point start_;
    int nextHookId_ = 1;
    bool inStep_ = false;
    bool quitSent_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
