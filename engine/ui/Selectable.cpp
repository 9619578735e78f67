/*
 * Switches the interactable flag and tints or restores the target graphic to match.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    // Without this, a repeated false would save the tinted colour as normal.
    if (interactable == interactable_) return;
    interactable_ = interactable;
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) return;
    if (!interactable) {
        normalColor_ = graphic->color();
        graphic->SetColor(normalColor_ * disabledColor);
    } else {
        graphic->SetColor(normalColor_);
    }
}

}  // namespace engine
