#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic;

// Something the player can press: whether it takes input, and the graphic that shows its
// state (tinted by the disabled colour while not interactable).
class Selectable : public MonoBehaviour {
  public:
    Handle<Graphic> targetGraphic;
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  private:
    bool interactable_ = true;
    Color normalColor_ = Color::white;  // the target's colour before it was tinted
};

}  // namespace engine
