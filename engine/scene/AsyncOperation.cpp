#include "engine/scene/AsyncOperation.h"

#include "engine/util/Debug.h"

namespace engine {
namespace {

void RunGuarded(const AsyncOperation::CompletedHandler& handler, AsyncOperation& operation) {
    try {
        handler(operation);
    } catch (const std::exception& exception) {
        Debug::LogException(exception);
    }
}

}  // namespace

void AsyncOperation::AddCompletedHandler(CompletedHandler handler) {
    if (!handler) return;
    if (done_) {
        RunGuarded(handler, *this);
        return;
    }
    completed_.push_back(std::move(handler));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    std::vector<CompletedHandler> handlers;
    handlers.swap(completed_);
    for (const auto& handler : handlers)
        RunGuarded(handler, *this);
}

}  // namespace engine
