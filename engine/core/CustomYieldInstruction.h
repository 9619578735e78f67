#pragma once

namespace engine {

// Base of custom wait objects: a coroutine that awaits one stays suspended while keepWaiting()
// returns true. It is asked once when awaited and then once per frame, after Update.
class CustomYieldInstruction {
  public:
    virtual ~CustomYieldInstruction() = default;

    // Return whether the awaiting coroutine should stay suspended.
    virtual bool keepWaiting() = 0;
};

}  // namespace engine
