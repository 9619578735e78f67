#pragma once

#include <exception>
#include <memory>

#include "engine/core/Coroutine.h"

namespace orvo {

// Guards one timed sequence: an exception raised inside it is logged, kept and ends the
// sequence instead of reaching the scheduler. With no inner sequence it ends at once.
class SafeRoutine {
  public:
    // Guard inner, which may be empty.
    explicit SafeRoutine(engine::Coroutine inner);

    // Return the guarded sequence to start; the inner sequence is handed over on the first call,
    // later calls give a sequence that ends at once.
    engine::Coroutine Run();
    // Return whether the inner sequence raised.
    bool HasError() const { return state_->error != nullptr; }
    // Return whether it did not.
    bool Succeeded() const { return !HasError(); }
    // Return what it raised, or null.
    std::exception_ptr Error() const { return state_->error; }

  private:
    // Shared with the running sequence, so the outcome outlives either side.
    struct State {
        engine::Coroutine inner;
        std::exception_ptr error;
    };
    static engine::Coroutine Guard(std::shared_ptr<State> state, engine::Coroutine inner);

    std::shared_ptr<State> state_;
};

}  // namespace orvo
