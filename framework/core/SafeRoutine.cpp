/*
 * Runs a coroutine inside a second one whose handlers turn an escaping exception into a stored
 * exception pointer, read by the owner through shared state.
 */
#include "framework/core/SafeRoutine.h"

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {

SafeRoutine::SafeRoutine(engine::Coroutine inner) : state_(std::make_shared<State>()) {
    state_->inner = std::move(inner);
}

engine::Coroutine SafeRoutine::Run() {
    return Guard(state_, std::move(state_->inner));
}

// Both parameters are taken by value, so they live in the coroutine frame across every suspension.
engine::Coroutine SafeRoutine::Guard(std::shared_ptr<State> state, engine::Coroutine inner) {
    if (inner.IsEmpty()) co_return;
    try {
        co_await std::move(inner);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        state->error = std::current_exception();
    } catch (...) {
        engine::Debug::LogException(engine::EngineException(
            "SafeRoutine: the sequence threw a value that is no std::exception"));
        state->error = std::current_exception();
    }
}

}  // namespace orvo
