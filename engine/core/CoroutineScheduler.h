#pragma once

#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"

namespace engine {

// The clock values waits are measured on: scaled game time and real time, in seconds.
struct CoroutineClock {
    double time = 0.0;
    double realtime = 0.0;
};

// Runs coroutines for the frame loop. Knows nothing of objects: each coroutine has an owner
// key (a component's instance id) so that all of an owner's coroutines can be stopped at once.
//
// Per frame the loop calls BeginFrame (after the time step), RunAfterFixedUpdate after each
// fixed step, RunAfterUpdate after Update and RunEndOfFrame after rendering. Within a pass, a
// coroutine started or suspended during it waits for the next pass; stopping any coroutine
// (itself included) at any time is safe. A stopped coroutine that is running goes on to its
// next suspension point (or to the end of a nested coroutine), where its frames are destroyed.
//
// An exception that leaves a coroutine started here is logged with Debug::LogException and ends
// it. A nested coroutine passes its exception on to the coroutine awaiting it, as a function
// call would, so that the parent may catch it; uncaught, it ends the parent too and is logged
// once. A coroutine awaiting an independently started one by handle just resumes when that one
// ends, however it ends. Main thread only; nothing is locked.
class CoroutineScheduler {
  public:
    CoroutineScheduler();
    // Destroy every coroutine frame still held.
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Start the coroutine for the owner; it runs up to its first suspension before this returns.
    CoroutineHandle Start(Coroutine coroutine, std::uint64_t owner);
    // Stop the coroutine and the nested ones it awaits; nothing happens when it is not running.
    void Stop(CoroutineHandle handle);
    // Stop every coroutine of the owner.
    void StopAll(std::uint64_t owner);
    // Return whether the coroutine was started here and has neither ended nor been stopped.
    bool IsRunning(CoroutineHandle handle) const;
    // Return how many coroutines are running.
    int Count() const noexcept { return live_; }

    // Begin a frame: later waits measure from this clock, and next-frame waits registered
    // before now become due in this frame's pass after Update.
    void BeginFrame(const CoroutineClock& clock);
    // Set the clock within a frame (inside fixed steps, for instance).
    void SetClock(const CoroutineClock& clock) noexcept { clock_ = clock; }
    // Return the clock the waits read.
    const CoroutineClock& Clock() const noexcept { return clock_; }

    // Resume the coroutines waiting for the fixed step that just ran.
    void RunAfterFixedUpdate();
    // Resume the coroutines whose next-frame, timed, predicate, custom or handle wait is over.
    void RunAfterUpdate();
    // Resume the coroutines waiting for the end of the frame.
    void RunEndOfFrame();

  private:
    friend class detail::WaitAwaiter;
    friend class detail::NextFrameAwaiter;
    friend class detail::NestedAwaiter;
    friend struct detail::FinalAwaiter;

    using Frame = std::coroutine_handle<CoroutinePromise>;
    static constexpr std::uint32_t kNone = 0xffffffffu;

    enum class TaskState : std::uint8_t { Free, Suspended, Running };

    // What a pass reads and writes, kept small so that a pass over many coroutines reads as
    // little memory as it can; the rest of a task sits apart in TaskWait.
    struct Task {
        Frame leaf;  // the innermost frame, the one to resume
        std::uint64_t waitFrame = 0;
        // From here on the eight bytes StatusOf reads as one word.
        std::uint32_t generation = 1;
        TaskState state = TaskState::Free;
        detail::WaitKind wait = detail::WaitKind::NextFrame;
        bool stopRequested = false;
        bool ended = false;  // the root frame reached its end
    };
    // Generation, state, wait and flags as one word, so that the pass tells the common case (a
    // live next-frame wait of the entry's generation, neither stopped nor ended) with one test.
    static std::uint64_t StatusOf(const Task& task) noexcept;
    // Write the word whole: a byte written alone and the word read back right after it would
    // stall the read until the byte reached the cache.
    static void SetStatus(Task& task, std::uint64_t status) noexcept;
    static constexpr std::uint64_t NextFrameStatus(std::uint32_t generation,
                                                   TaskState state) noexcept {
        return generation | static_cast<std::uint64_t>(state) << 32 |
               static_cast<std::uint64_t>(detail::WaitKind::NextFrame) << 40;
    }
    // The parts of a task only timed, polled and handle waits, the owner links and the end of
    // a task read.
    struct TaskWait {
        Frame root;
        double deadline = 0.0;
        void* subject = nullptr;
        bool (*finished)(void*) = nullptr;
        CoroutineHandle awaited;
        std::uint64_t owner = 0;
        std::uint32_t ownerPrev = kNone;
        std::uint32_t ownerNext = kNone;
    };

    struct Entry {
        std::uint32_t task;
        std::uint32_t generation;
    };

    // Called by the awaiters from inside a running coroutine.
    bool StopRequested(std::uint32_t task) const noexcept { return tasks_[task].stopRequested; }
    void MarkEnded(std::uint32_t task) noexcept { tasks_[task].ended = true; }
    bool AwaitedFinished(std::uint32_t task, CoroutineHandle awaited) const;
    void Suspend(std::uint32_t task, Frame leaf, const detail::WaitRequest& request);

    std::uint32_t Allocate(Frame root, std::uint64_t owner);
    void Resume(std::uint32_t task);
    // File the task's next wait, or release it, once its resume returned.
    void AfterResume(std::uint32_t task);
    // Resume the due next-frame wait of a pass entry whose status was just checked.
    void ResumeNextFrame(const Entry& entry);
    // Release a task whose coroutine ended (logging what escaped it) or was stopped.
    void Finish(std::uint32_t task);
    void StopTask(std::uint32_t task);
    void Release(std::uint32_t task);
    void LinkOwner(std::uint32_t task);
    void UnlinkOwner(std::uint32_t task);
    bool IsDue(std::uint32_t task) const;
    bool IsWaiting(const Entry& entry) const noexcept;
    void Push(std::vector<Entry>& list, Entry entry);
    void DropStale(std::vector<Entry>& list);
    void RunAlwaysDue(std::vector<Entry>& list);
    static void LogEscaped(std::exception_ptr exception);

    std::uint32_t serial_;
    std::vector<Task> tasks_;
    std::vector<TaskWait> waits_;  // parallel to tasks_
    std::vector<std::uint32_t> free_;
    std::unordered_map<std::uint64_t, std::uint32_t> ownerHeads_;
    std::vector<Entry> afterUpdate_;
    std::vector<Entry> afterFixedUpdate_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> pass_;  // the entries of the pass under way
    Frame nextFrameLeaf_;      // set by a next-frame wait, read when the resume returns
    CoroutineClock clock_;
    std::uint64_t frame_ = 0;
    int live_ = 0;
    bool inPass_ = false;
    bool destroying_ = false;
};

}  // namespace engine
