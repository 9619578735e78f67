/*
 * Connects coroutine frames to the scheduler through what each co_await returns. A plain wait
 * becomes a request filed under the scheduler's task, while a nested coroutine runs under its
 * parent's task and hands control back when it ends. Each suspension point checks for a stop
 * request, so a stopped body gets no further.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/util/Exceptions.h"

namespace engine {

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (frame_) frame_.destroy();
}

detail::NestedAwaiter CoroutinePromise::await_transform(Coroutine&& nested) {
    if (nested.IsEmpty()) throw ArgumentNullException("co_await: the nested coroutine is empty");
    return detail::NestedAwaiter(nested.Release());
}

detail::WaitAwaiter CoroutinePromise::Poll(ConditionWait& wait) noexcept {
    // Only the wait's address is stored, so the object must outlive the suspension; a temporary in
    // the co_await expression does, as it lives in the coroutine frame.
    return Wait(detail::WaitRequest(
        &wait, [](void* subject) { return static_cast<ConditionWait*>(subject)->Finished(); }));
}

detail::WaitAwaiter CoroutinePromise::Poll(CustomYieldInstruction& wait) noexcept {
    return Wait(detail::WaitRequest(&wait, [](void* subject) {
        return !static_cast<CustomYieldInstruction*>(subject)->keepWaiting();
    }));
}

namespace detail {

bool WaitAwaiter::await_ready() {
    const CoroutineScheduler& scheduler = *promise_->scheduler_;
    // A stopped coroutine must not get past its next suspension point, even an already met one.
    if (scheduler.StopRequested(promise_->task_)) return false;
    switch (request_.kind) {
        case WaitKind::Poll:
            // The poll may stop this very coroutine; then it must suspend all the same.
            return request_.finished(request_.subject) && !scheduler.StopRequested(promise_->task_);
        case WaitKind::Coroutine:
            return scheduler.AwaitedFinished(promise_->task_, request_.awaited);
        default:
            // Timed waits suspend even for 0 seconds and are first checked in a later frame's
            // pass.
            return false;
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<CoroutinePromise> frame) {
    promise_->scheduler_->Suspend(promise_->task_, frame, request_);
}

NestedAwaiter::~NestedAwaiter() {
    if (child_) child_.destroy();
}

std::coroutine_handle<> NestedAwaiter::await_suspend(
    std::coroutine_handle<CoroutinePromise> parent) noexcept {
    CoroutinePromise& outer = parent.promise();
    // The child never starts; the parent stays suspended until the scheduler releases the task.
    if (outer.scheduler_->StopRequested(outer.task_)) return std::noop_coroutine();
    CoroutinePromise& inner = child_.promise();
    // Set before the transfer below starts the child, whose own waits then make it the task's
    // leaf.
    inner.scheduler_ = outer.scheduler_;
    inner.nextFrameSlot_ = outer.nextFrameSlot_;
    inner.task_ = outer.task_;
    inner.continuation_ = parent;
    return child_;
}

void NestedAwaiter::await_resume() {
    if (child_.promise().exception_) std::rethrow_exception(child_.promise().exception_);
}

std::coroutine_handle<> FinalAwaiter::await_suspend(
    std::coroutine_handle<CoroutinePromise> frame) noexcept {
    const CoroutinePromise& promise = frame.promise();
    if (!promise.continuation_) {
        // Only marked here: the scheduler still reads the root promise's exception before
        // destroying the frame.
        promise.scheduler_->MarkEnded(promise.task_);
        return std::noop_coroutine();
    }
    // Left suspended, the parent is destroyed with its task at the stop.
    if (promise.scheduler_->StopRequested(promise.task_)) return std::noop_coroutine();
    return promise.continuation_;
}

}  // namespace detail
}  // namespace engine
