#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"

namespace orvo {

class Button;

// Forwards its object's button events to plain events, so a scene builder can wire a button's
// reaction without knowing the button.
class ButtonHandler : public engine::MonoBehaviour {
  public:
    // Find the object's Button and subscribe once; without one, raises NullReferenceException.
    void Start() override;

    engine::Event<> onClicked;
    engine::Event<> onPressed;
    engine::Event<> onReleased;

    Button* button() const { return button_.Get(); }

  private:
    engine::Handle<Button> button_;
};

}  // namespace orvo
