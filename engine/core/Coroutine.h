#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/CoroutineHandle.h"
#include "engine/core/CoroutineWaits.h"
#include "engine/core/CustomYieldInstruction.h"

namespace engine {

class CoroutinePromise;
class CoroutineScheduler;

namespace detail {

enum class WaitKind : std::uint8_t {
    NextFrame,
    ScaledSeconds,
    RealtimeSeconds,
    Poll,  // a predicate wait or a custom wait object
    Coroutine,
    FixedUpdate,
    EndOfFrame,
};

// What a suspended coroutine waits for, as the scheduler stores it.
struct WaitRequest {
    constexpr explicit WaitRequest(WaitKind waitKind, double waitSeconds = 0.0) noexcept
        : kind(waitKind), seconds(waitSeconds) {}
    constexpr WaitRequest(void* pollSubject, bool (*pollFinished)(void*)) noexcept
        : kind(WaitKind::Poll), subject(pollSubject), finished(pollFinished) {}
    constexpr explicit WaitRequest(CoroutineHandle handle) noexcept
        : kind(WaitKind::Coroutine), awaited(handle) {}

    WaitKind kind;
    double seconds = 0.0;
    void* subject = nullptr;
    bool (*finished)(void*) = nullptr;
    CoroutineHandle awaited;
};

// Suspends the awaiting coroutine on one wait and registers it with the scheduler.
class WaitAwaiter {
  public:
    WaitAwaiter(CoroutinePromise& promise, const WaitRequest& request) noexcept
        : promise_(&promise), request_(request) {}

    bool await_ready();
    void await_suspend(std::coroutine_handle<CoroutinePromise> frame);
    void await_resume() const noexcept {}

  private:
    CoroutinePromise* promise_;
    WaitRequest request_;
};

// The most common wait, kept lean: a next-frame wait never completes at once (a stopped
// coroutine must suspend anyway), so suspending only hands the frame to the scheduler, which
// files the wait once control is back with it.
class NextFrameAwaiter {
  public:
    explicit NextFrameAwaiter(CoroutinePromise& promise) noexcept : promise_(&promise) {}

    bool await_ready() const noexcept { return false; }
    inline void await_suspend(std::coroutine_handle<CoroutinePromise> frame) const noexcept;
    void await_resume() const noexcept {}

  private:
    CoroutinePromise* promise_;
};

// Runs a nested coroutine to completion inside the awaiting one; owns the nested frame, so
// destroying the awaiting frame destroys the nested one too.
class NestedAwaiter {
  public:
    explicit NestedAwaiter(std::coroutine_handle<CoroutinePromise> child) noexcept
        : child_(child) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;
    ~NestedAwaiter();

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<CoroutinePromise> parent) noexcept;
    // Rethrow what ended the nested coroutine, as a function call would.
    void await_resume();

  private:
    std::coroutine_handle<CoroutinePromise> child_;
};

// Hands control back to the awaiting coroutine when a nested one ends.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<CoroutinePromise> frame) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

// The return type of coroutine functions: `Coroutine Blink() { co_await NextFrame{}; }`.
// Move-only; owns its unstarted frame until a scheduler starts it or a coroutine awaits it.
class [[nodiscard]] Coroutine {
  public:
    using promise_type = CoroutinePromise;

    Coroutine() noexcept = default;
    Coroutine(Coroutine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Return whether the object holds no frame (default-made, moved from, started or awaited).
    bool IsEmpty() const noexcept { return !frame_; }

  private:
    friend class CoroutinePromise;
    friend class CoroutineScheduler;

    explicit Coroutine(std::coroutine_handle<CoroutinePromise> frame) noexcept : frame_(frame) {}
    std::coroutine_handle<CoroutinePromise> Release() noexcept { return std::exchange(frame_, {}); }

    std::coroutine_handle<CoroutinePromise> frame_;
};

// The promise behind Coroutine. Only the engine's waits can be awaited: a foreign awaitable
// would suspend the coroutine without the scheduler knowing, leaving it stuck forever.
class CoroutinePromise {
  public:
    Coroutine get_return_object() noexcept {
        return Coroutine(std::coroutine_handle<CoroutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    detail::FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    detail::NextFrameAwaiter await_transform(NextFrame) noexcept {
        return detail::NextFrameAwaiter(*this);
    }
    detail::NextFrameAwaiter await_transform(std::nullptr_t) noexcept {
        return detail::NextFrameAwaiter(*this);
    }
    detail::WaitAwaiter await_transform(WaitForEndOfFrame) noexcept {
        return Wait(detail::WaitRequest(detail::WaitKind::EndOfFrame));
    }
    detail::WaitAwaiter await_transform(WaitForFixedUpdate) noexcept {
        return Wait(detail::WaitRequest(detail::WaitKind::FixedUpdate));
    }
    detail::WaitAwaiter await_transform(const WaitForSeconds& wait) noexcept {
        return Wait(detail::WaitRequest(detail::WaitKind::ScaledSeconds, wait.Seconds()));
    }
    detail::WaitAwaiter await_transform(const WaitForSecondsRealtime& wait) noexcept {
        return Wait(detail::WaitRequest(detail::WaitKind::RealtimeSeconds, wait.Seconds()));
    }
    detail::WaitAwaiter await_transform(ConditionWait& wait) noexcept { return Poll(wait); }
    detail::WaitAwaiter await_transform(ConditionWait&& wait) noexcept { return Poll(wait); }
    detail::WaitAwaiter await_transform(CustomYieldInstruction& wait) noexcept {
        return Poll(wait);
    }
    detail::WaitAwaiter await_transform(CustomYieldInstruction&& wait) noexcept {
        return Poll(wait);
    }
    // Wait until an independently started coroutine ended or was stopped.
    detail::WaitAwaiter await_transform(CoroutineHandle handle) noexcept {
        return Wait(detail::WaitRequest(handle));
    }
    // Run a nested coroutine to completion first.
    detail::NestedAwaiter await_transform(Coroutine&& nested);

  private:
    friend class CoroutineScheduler;
    friend class detail::WaitAwaiter;
    friend class detail::NextFrameAwaiter;
    friend class detail::NestedAwaiter;
    friend struct detail::FinalAwaiter;

    detail::WaitAwaiter Wait(const detail::WaitRequest& request) noexcept {
        return detail::WaitAwaiter(*this, request);
    }
    detail::WaitAwaiter Poll(ConditionWait& wait) noexcept;
    detail::WaitAwaiter Poll(CustomYieldInstruction& wait) noexcept;

    CoroutineScheduler* scheduler_ = nullptr;
    // The scheduler's slot for a frame that just suspended on a next-frame wait.
    std::coroutine_handle<CoroutinePromise>* nextFrameSlot_ = nullptr;
    std::uint32_t task_ = 0;
    std::coroutine_handle<> continuation_;
    std::exception_ptr exception_;
};

namespace detail {

inline void NextFrameAwaiter::await_suspend(
    std::coroutine_handle<CoroutinePromise> frame) const noexcept {
    *promise_->nextFrameSlot_ = frame;
}

}  // namespace detail

}  // namespace engine
