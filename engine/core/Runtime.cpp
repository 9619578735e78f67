/*
 * Owns the world, the scene system and the coroutine scheduler, and drives them one frame at a
 * time through Step. A frame drains posted work, runs due scene work, advances the clocks and
 * catches up on fixed steps, then goes through update, late update, GUI and end of frame, with
 * hooks in between. Scaled time lives in the world's TimeState, which fixed steps overwrite for
 * their duration, and the scheduler gets a fresh clock before each resume point. Only one runtime
 * can exist at a time, and Step throws after Shutdown.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/scene/SceneSystem.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/MainThreadQueue.h"

namespace engine {
namespace {

// Catching up after a long stall must not take longer than the stall: past this many fixed
// steps in one frame the backlog is dropped.
constexpr int kMaxFixedStepsPerFrame = 100;

Runtime* g_current = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(options), hooks_(static_cast<std::size_t>(FramePhase::EndOfFrame) + 1) {
    if (g_current != nullptr)
        throw InvalidOperationException("An engine runtime is already running; only one may exist");
    options_.sceneLoadFrames = std::max(1, options_.sceneLoadFrames);
    world_ = std::make_unique<World>();
    world_->SetCoroutineStopper(
        [](void* scheduler, std::int64_t owner) {
            static_cast<CoroutineScheduler*>(scheduler)->StopAll(static_cast<std::uint64_t>(owner));
        },
        &coroutines_);
    scenes_ = std::make_unique<SceneSystem>(*world_, options_.sceneLoadFrames);
    start_ = std::chrono::steady_clock::now();
    // Assets loaded for an earlier runtime may hold on to its state.
    Resources::ClearCache();
    // Set only once everything is built, so a constructor that throws leaves no runtime
    // registered.
    g_current = this;
    World::SetCurrent(world_.get());
}

Runtime::~Runtime() {
    Shutdown();
    // The scene system was built on the world, so it goes first.
    scenes_.reset();
    world_.reset();
    Resources::ClearCache();
    MainThreadQueue::Instance().Clear();
    World::SetCurrent(nullptr);
    g_current = nullptr;
}

Runtime* Runtime::Current() noexcept {
    return g_current;
}

void Runtime::Step(double realDeltaSeconds) {
    if (shutDown_) throw InvalidOperationException("Runtime::Step after Shutdown");
    if (inStep_) throw InvalidOperationException("Runtime::Step called from inside a frame");
    inStep_ = true;
    // Clears the flag on any exit, so a frame that throws does not block the next Step.
    struct StepGuard {
        bool& flag;
        ~StepGuard() { flag = false; }
    } guard{inStep_};
    World& world = *world_;

    RunHooks(FramePhase::BeginFrame);
    MainThreadQueue::Instance().Drain();
    scenes_->RunDue();

    AdvanceTime(realDeltaSeconds);
    coroutines_.BeginFrame(ClockNow());
    RunFixedSteps();

    world.RunUpdate();
    coroutines_.SetClock(ClockNow());
    coroutines_.RunAfterUpdate();
    RunHooks(FramePhase::Animate);
    world.RunLateUpdate();
    RunHooks(FramePhase::Render);

    // Swapping lets events queued while the GUI runs collect for the next frame instead of growing
    // the batch being walked.
    guiBatch_.swap(guiEvents_);
    world.RunGui(guiBatch_);
    guiBatch_.clear();
    RunHooks(FramePhase::Gui);

    coroutines_.SetClock(ClockNow());
    coroutines_.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    // Comes after the end-of-frame coroutines and hooks, so what they destroy also goes this
    // frame.
    world.FlushDestroys();
    ++world.time().frameCount;
}

void Runtime::AdvanceTime(double realDeltaSeconds) {
    TimeState& time = world_->time();
    // A clock that went backwards or broke gives an empty frame, not negative time.
    const double real =
        std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
    if (options_.manualClock) time.realtime += real;
    // Only scaled time is capped: a 0.5 second frame with a maximum of 0.1 and a time scale of 2
    // gives an unscaled delta of 0.5 and a scaled one of 0.2.
    const double capped = std::min(real, static_cast<double>(time.maximumDeltaTime));
    const double scaled = capped * static_cast<double>(time.timeScale);
    time.unscaledDeltaTime = static_cast<float>(real);
    time.unscaledTime += real;
    time.frameDeltaTime = static_cast<float>(scaled);
    time.deltaTime = time.frameDeltaTime;
    time.frameTime += scaled;
    time.time = time.frameTime;
    // Moves a fifth of the way to the newest delta, so 0.020 followed by 0.030 gives 0.022; the
    // first frame has nothing to blend with.
    time.smoothDeltaTime =
        time.frameCount == 0
            ? time.deltaTime
            : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
}

void Runtime::RunFixedSteps() {
    TimeState& time = world_->time();
    if (time.timeScale <= 0.0f) return;
    const double step = static_cast<double>(time.fixedDeltaTime);
    int steps = 0;
    // With a step of 0.25, fixed time 1.0 and frame time 1.6, steps run at 1.25 and 1.5, and the
    // remaining 0.1 carries over to the next frame.
    while (time.fixedTime + step <= time.frameTime) {
        if (steps == kMaxFixedStepsPerFrame) {
            time.fixedTime = time.frameTime;
            break;
        }
        ++steps;
        time.fixedTime += step;
        time.inFixedTimeStep = true;
        time.time = time.fixedTime;
        time.deltaTime = time.fixedDeltaTime;
        world_->RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        coroutines_.SetClock(ClockNow());
        coroutines_.RunAfterFixedUpdate();
    }
    time.inFixedTimeStep = false;
    time.time = time.frameTime;
    time.deltaTime = time.frameDeltaTime;
}

// Inside a fixed step, time holds the fixed time, so the clock follows whichever loop is running.
CoroutineClock Runtime::ClockNow() const {
    return {world_->time().time, realtimeSinceStartup()};
}

void Runtime::SendApplicationPause(bool paused) {
    if (shutDown_) return;
    world_->BroadcastPause(paused);
}

void Runtime::SendApplicationQuit() {
    if (shutDown_ || quitSent_) return;
    quitSent_ = true;
    world_->BroadcastQuit();
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set before the teardown, so a nested call made while objects are being destroyed returns at
    // once.
    shutDown_ = true;
    world_->DestroyEverything();
}

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_[static_cast<std::size_t>(phase)].push_back(
        {id, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void Runtime::RemoveHook(int id) {
    for (auto& list : hooks_) {
        for (auto& hook : list) {
            // Emptied rather than erased: the list may be running right now.
            if (hook.id == id) hook.run = nullptr;
        }
    }
}

void Runtime::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    // Indexing with a fresh size each round lets a hook added to this phase by another hook run in
    // the same pass.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].run) continue;
        // The shared copy also keeps the function alive if the hook removes itself while running.
        auto run = list[i].run;  // the hook may add hooks, which moves the list
        if (*run) Guarded(*run, "a frame hook");
    }
    std::erase_if(list, [](const Hook& hook) { return !hook.run; });
}

void Runtime::QueueGuiEvent(const GuiEvent& event) {
    guiEvents_.push_back(event);
}

void Runtime::PostToMainThread(std::function<void()> work) {
    MainThreadQueue::Instance().Post(std::move(work));
}

double Runtime::realtimeSinceStartup() const {
    if (options_.manualClock) return world_->time().realtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Moves real time only: scaled time waits for the next Step, and non-positive or non-finite
// amounts are ignored.
void Runtime::AdvanceRealtime(double seconds) {
    if (!options_.manualClock)
        throw InvalidOperationException("AdvanceRealtime needs a runtime with the manual clock");
    if (std::isfinite(seconds) && seconds > 0.0) world_->time().realtime += seconds;
}

}  // namespace engine
