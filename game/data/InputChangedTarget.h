#pragma once

namespace game {

// What the save store tells the input hub: the bindings changed and must be read again.
class InputChangedTarget {
  public:
    virtual ~InputChangedTarget() = default;
    // Tell the listeners of the input hub that the bindings changed.
    virtual void RaiseInputChanged() = 0;
};

// Return the input hub, or null when none exists.
using InputHubLookup = InputChangedTarget* (*)();

}  // namespace game
