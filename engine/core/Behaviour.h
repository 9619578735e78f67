#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that can be switched off. A disabled behaviour gets no per-frame messages, but
// its coroutines go on and trigger and collision messages still reach it.
class Behaviour : public Component {
  public:
    // Return the component's own switch.
    bool enabled() const noexcept { return enabled_; }
    // Switch the component; OnEnable or OnDisable runs at once when its object is active.
    void SetEnabled(bool enabled);
    // Return whether the component is enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

  protected:
    Behaviour() = default;
    bool selfEnabled() const override { return enabled_; }

  private:
    bool enabled_ = true;
};

}  // namespace engine
