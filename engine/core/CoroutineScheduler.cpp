#include "engine/core/CoroutineScheduler.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

std::atomic<std::uint32_t> nextSerial{1};

// Marks a pass under way; clears the mark even if the pass is left by an exception.
class PassScope {
  public:
    explicit PassScope(bool& inPass) : inPass_(inPass) { inPass_ = true; }
    ~PassScope() { inPass_ = false; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

  private:
    bool& inPass_;
};

}  // namespace

// Inlined into the passes, which file one entry per coroutine they resume.
[[gnu::always_inline]] inline void CoroutineScheduler::Push(std::vector<Entry>& list, Entry entry) {
    // Stopped coroutines leave stale entries behind; a list that is not drained every frame
    // (no fixed steps at time scale 0) would otherwise grow without bound.
    if (list.size() >= 2 * static_cast<std::size_t>(live_) + 64) [[unlikely]]
        DropStale(list);
    list.push_back(entry);
}

static_assert(std::endian::native == std::endian::little, "the status word is read little-endian");

inline std::uint64_t CoroutineScheduler::StatusOf(const Task& task) noexcept {
    static_assert(sizeof(TaskState) == 1 && sizeof(detail::WaitKind) == 1);
    static_assert(offsetof(Task, state) == offsetof(Task, generation) + 4 &&
                  offsetof(Task, wait) == offsetof(Task, generation) + 5 &&
                  offsetof(Task, stopRequested) == offsetof(Task, generation) + 6 &&
                  offsetof(Task, ended) == offsetof(Task, generation) + 7);
    std::uint64_t status;
    std::memcpy(&status, &task.generation, sizeof status);
    return status;
}

inline void CoroutineScheduler::SetStatus(Task& task, std::uint64_t status) noexcept {
    std::memcpy(&task.generation, &status, sizeof status);
}

[[gnu::always_inline]] inline void CoroutineScheduler::Resume(std::uint32_t task) {
    Frame leaf = tasks_[task].leaf;
    tasks_[task].state = TaskState::Running;
    leaf.resume();
    AfterResume(task);
}

[[gnu::always_inline]] inline void CoroutineScheduler::AfterResume(std::uint32_t task) {
    // Coroutines the body started and resumed have taken their own slot's value by now.
    const Frame nextFrameLeaf = std::exchange(nextFrameLeaf_, {});
    // The body may have started coroutines and grown the task array: index again.
    Task& t = tasks_[task];
    if (t.ended || t.stopRequested) [[unlikely]] {
        if (nextFrameLeaf) t.leaf = nextFrameLeaf;
        Finish(task);
        return;
    }
    if (nextFrameLeaf) {
        t.leaf = nextFrameLeaf;
        t.wait = detail::WaitKind::NextFrame;
        t.waitFrame = frame_;
        Push(afterUpdate_, {task, t.generation});
    }
    t.state = TaskState::Suspended;
}

[[gnu::always_inline]] inline void CoroutineScheduler::ResumeNextFrame(const Entry& entry) {
    SetStatus(tasks_[entry.task], NextFrameStatus(entry.generation, TaskState::Running));
    tasks_[entry.task].leaf.resume();
    // The body may have started coroutines and grown the task array: index again.
    Task& t = tasks_[entry.task];
    if (nextFrameLeaf_ && StatusOf(t) == NextFrameStatus(entry.generation, TaskState::Running))
        [[likely]] {
        // Waiting for the next frame again, and still live: file it as Resume would. The push
        // needs no bound: the pass took this entry out of the lists and puts one back.
        t.leaf = std::exchange(nextFrameLeaf_, {});
        t.waitFrame = frame_;
        SetStatus(t, NextFrameStatus(entry.generation, TaskState::Suspended));
        afterUpdate_.push_back(entry);
        return;
    }
    AfterResume(entry.task);
}

void CoroutineScheduler::Finish(std::uint32_t task) {
    if (!tasks_[task].ended) {
        Release(task);  // stopped while it ran
        return;
    }
    std::exception_ptr escaped = waits_[task].root.promise().exception_;
    Release(task);
    if (escaped) LogEscaped(escaped);
}

CoroutineScheduler::CoroutineScheduler() : serial_(nextSerial.fetch_add(1)) {
    if (serial_ == 0) serial_ = nextSerial.fetch_add(1);
}

CoroutineScheduler::~CoroutineScheduler() {
    destroying_ = true;
    // Index loop: destroying a frame may run destructors that stop other coroutines.
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].state == TaskState::Suspended) Release(i);
    }
}

CoroutineHandle CoroutineScheduler::Start(Coroutine coroutine, std::uint64_t owner) {
    if (coroutine.IsEmpty()) {
        throw ArgumentNullException("CoroutineScheduler::Start: empty coroutine for owner " +
                                    std::to_string(owner));
    }
    Frame root = coroutine.Release();
    if (destroying_) {
        // A frame destructor started it while the scheduler goes away: it would never run.
        root.destroy();
        return {};
    }
    const std::uint32_t task = Allocate(root, owner);
    root.promise().scheduler_ = this;
    root.promise().nextFrameSlot_ = &nextFrameLeaf_;
    root.promise().task_ = task;
    const CoroutineHandle handle(serial_, task, tasks_[task].generation);
    Resume(task);
    return handle;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (IsRunning(handle)) StopTask(handle.index_);
}

void CoroutineScheduler::StopAll(std::uint64_t owner) {
    // Look the head up again each time: a destroyed frame may stop others of the same owner.
    for (auto it = ownerHeads_.find(owner); it != ownerHeads_.end(); it = ownerHeads_.find(owner)) {
        StopTask(it->second);
    }
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    if (handle.scheduler_ != serial_ || handle.index_ >= tasks_.size()) return false;
    const Task& task = tasks_[handle.index_];
    return task.generation == handle.generation_ && task.state != TaskState::Free &&
           !task.stopRequested;
}

void CoroutineScheduler::BeginFrame(const CoroutineClock& clock) {
    clock_ = clock;
    ++frame_;
}

void CoroutineScheduler::RunAfterFixedUpdate() {
    RunAlwaysDue(afterFixedUpdate_);
}

void CoroutineScheduler::RunEndOfFrame() {
    RunAlwaysDue(endOfFrame_);
}

void CoroutineScheduler::RunAfterUpdate() {
    if (inPass_) {
        throw InvalidOperationException("CoroutineScheduler: a pass started inside a pass");
    }
    PassScope scope(inPass_);
    pass_.clear();
    pass_.swap(afterUpdate_);
    // Nothing adds to pass_ while it is walked (a nested pass is refused), so its bounds hold.
    const Entry* const entries = pass_.data();
    const std::size_t count = pass_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = entries[i];
        // Entries only name tasks that were allocated, and the task array never shrinks.
        const Task& task = tasks_[entry.task];
        if (StatusOf(task) == NextFrameStatus(entry.generation, TaskState::Suspended) &&
            task.waitFrame != frame_) [[likely]] {
            ResumeNextFrame(entry);
            continue;
        }
        if (!IsWaiting(entry)) continue;
        // Waits registered in this frame before the pass (by Update, say) are due next frame.
        if (tasks_[entry.task].waitFrame == frame_) {
            Push(afterUpdate_, entry);
            continue;
        }
        // A next-frame wait is over once its frame came: nothing to poll.
        if (tasks_[entry.task].wait == detail::WaitKind::NextFrame) {
            Resume(entry.task);
            continue;
        }
        // Marked running while polled: a predicate that stops its own coroutine must not
        // destroy the frame that holds the predicate.
        tasks_[entry.task].state = TaskState::Running;
        bool due = false;
        bool failed = false;
        try {
            due = IsDue(entry.task);
        } catch (...) {
            LogEscaped(std::current_exception());
            failed = true;
        }
        Task& polled = tasks_[entry.task];
        if (failed || polled.stopRequested) {
            Release(entry.task);
        } else if (due) {
            Resume(entry.task);
        } else {
            polled.state = TaskState::Suspended;
            Push(afterUpdate_, entry);
        }
    }
    pass_.clear();
}

void CoroutineScheduler::RunAlwaysDue(std::vector<Entry>& list) {
    if (inPass_) {
        throw InvalidOperationException("CoroutineScheduler: a pass started inside a pass");
    }
    PassScope scope(inPass_);
    pass_.clear();
    pass_.swap(list);
    for (std::size_t i = 0; i < pass_.size(); ++i) {
        if (IsWaiting(pass_[i])) Resume(pass_[i].task);
    }
    pass_.clear();
}

bool CoroutineScheduler::AwaitedFinished(std::uint32_t task, CoroutineHandle awaited) const {
    if (!IsRunning(awaited)) return true;
    // Follow the chain of handle waits: reaching ourselves means nobody would ever resume.
    std::uint32_t cursor = awaited.index_;
    for (std::size_t steps = 0; steps <= tasks_.size(); ++steps) {
        if (cursor == task) {
            throw InvalidOperationException("co_await: coroutine " + std::to_string(task) +
                                            " would wait for itself forever");
        }
        const Task& next = tasks_[cursor];
        const CoroutineHandle nextAwaited = waits_[cursor].awaited;
        if (next.state != TaskState::Suspended || next.wait != detail::WaitKind::Coroutine ||
            !IsRunning(nextAwaited)) {
            break;
        }
        cursor = nextAwaited.index_;
    }
    return false;
}

void CoroutineScheduler::Suspend(std::uint32_t task, Frame leaf,
                                 const detail::WaitRequest& request) {
    Task& t = tasks_[task];
    t.leaf = leaf;
    if (t.stopRequested) return;  // released as soon as control returns to the scheduler
    t.wait = request.kind;
    t.waitFrame = frame_;
    switch (request.kind) {
        case detail::WaitKind::ScaledSeconds:
            waits_[task].deadline = clock_.time + request.seconds;
            break;
        case detail::WaitKind::RealtimeSeconds:
            waits_[task].deadline = clock_.realtime + request.seconds;
            break;
        case detail::WaitKind::Poll:
            waits_[task].subject = request.subject;
            waits_[task].finished = request.finished;
            break;
        case detail::WaitKind::Coroutine:
            waits_[task].awaited = request.awaited;
            break;
        default:
            break;
    }
    const Entry entry{task, t.generation};
    switch (request.kind) {
        case detail::WaitKind::FixedUpdate:
            Push(afterFixedUpdate_, entry);
            break;
        case detail::WaitKind::EndOfFrame:
            Push(endOfFrame_, entry);
            break;
        default:
            Push(afterUpdate_, entry);
            break;
    }
}

std::uint32_t CoroutineScheduler::Allocate(Frame root, std::uint64_t owner) {
    std::uint32_t task;
    if (!free_.empty()) {
        task = free_.back();
        free_.pop_back();
    } else {
        task = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
        waits_.emplace_back();
    }
    Task& t = tasks_[task];
    waits_[task].root = root;
    t.leaf = root;
    t.ended = false;
    waits_[task].owner = owner;
    t.state = TaskState::Suspended;
    t.stopRequested = false;
    LinkOwner(task);
    ++live_;
    return task;
}

void CoroutineScheduler::StopTask(std::uint32_t task) {
    Task& t = tasks_[task];
    if (t.state == TaskState::Running) {
        // Its frame is on the stack: mark it, and Resume releases it at its next suspension.
        t.stopRequested = true;
        UnlinkOwner(task);
        --live_;
    } else {
        Release(task);
    }
}

void CoroutineScheduler::Release(std::uint32_t task) {
    Task& t = tasks_[task];
    const Frame root = waits_[task].root;
    if (!t.stopRequested) {
        UnlinkOwner(task);
        --live_;
    }
    waits_[task].root = {};
    t.leaf = {};
    waits_[task].subject = nullptr;
    waits_[task].finished = nullptr;
    waits_[task].awaited = {};
    t.state = TaskState::Free;
    t.stopRequested = false;
    if (++t.generation == 0) t.generation = 1;
    free_.push_back(task);
    // Last: the frames' destructors may call back into the scheduler, which now sees it gone.
    root.destroy();
}

void CoroutineScheduler::LinkOwner(std::uint32_t task) {
    TaskWait& t = waits_[task];
    auto [head, inserted] = ownerHeads_.try_emplace(t.owner, task);
    t.ownerPrev = kNone;
    t.ownerNext = kNone;
    if (!inserted) {
        t.ownerNext = head->second;
        waits_[head->second].ownerPrev = task;
        head->second = task;
    }
}

void CoroutineScheduler::UnlinkOwner(std::uint32_t task) {
    TaskWait& t = waits_[task];
    if (t.ownerPrev != kNone) {
        waits_[t.ownerPrev].ownerNext = t.ownerNext;
    } else if (t.ownerNext == kNone) {
        ownerHeads_.erase(t.owner);
    } else {
        ownerHeads_[t.owner] = t.ownerNext;
    }
    if (t.ownerNext != kNone) waits_[t.ownerNext].ownerPrev = t.ownerPrev;
    t.ownerPrev = kNone;
    t.ownerNext = kNone;
}

bool CoroutineScheduler::IsDue(std::uint32_t task) const {
    const TaskWait& wait = waits_[task];
    switch (tasks_[task].wait) {
        case detail::WaitKind::ScaledSeconds:
            return clock_.time >= wait.deadline;
        case detail::WaitKind::RealtimeSeconds:
            return clock_.realtime >= wait.deadline;
        case detail::WaitKind::Poll: {
            // Copies: the predicate may start coroutines and move the task arrays.
            bool (*finished)(void*) = wait.finished;
            void* subject = wait.subject;
            return finished(subject);
        }
        case detail::WaitKind::Coroutine:
            return !IsRunning(wait.awaited);
        default:
            return true;
    }
}

bool CoroutineScheduler::IsWaiting(const Entry& entry) const noexcept {
    if (entry.task >= tasks_.size()) return false;
    const Task& task = tasks_[entry.task];
    return task.generation == entry.generation && task.state == TaskState::Suspended;
}

void CoroutineScheduler::DropStale(std::vector<Entry>& list) {
    std::erase_if(list, [this](const Entry& e) { return !IsWaiting(e); });
}

void CoroutineScheduler::LogEscaped(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(EngineException("a coroutine threw a value that is no std::exception"));
    }
}

}  // namespace engine
