/*
 * Holds completion handlers until the operation completes, then runs them.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/core/Guarded.h"

namespace engine {

void AsyncOperation::AddCompletedHandler(CompletedHandler handler) {
    if (!handler) return;
    if (done_) {
        Guarded([&] { handler(*this); }, "a completed handler");
        return;
    }
    completed_.push_back(std::move(handler));
}

void AsyncOperation::Complete() {
    if (done_) return;
    // Set before the handlers run, so one added from inside a handler runs at once instead of
    // joining a list nobody runs.
    done_ = true;
    progress_ = 1.0f;
    std::vector<CompletedHandler> handlers;
    handlers.swap(completed_);
    for (const auto& handler : handlers)
        Guarded([&] { handler(*this); }, "a completed handler");
}

}  // namespace engine
