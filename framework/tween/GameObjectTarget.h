#pragma once

#include <memory>

#include "framework/core/CachedTransformBehaviour.h"
#include "framework/tween/PlacedTarget.h"

namespace orvo {

// Makes a game object an action target: scale, position and rotation through its transform,
// active through the object. A plain object has no colour: colour reads answer white and writes
// are ignored, with one warning per target (a colour action would otherwise warn every frame).
// Subclasses with a colour override the colour pair.
class GameObjectTarget : public CachedTransformBehaviour, public PlacedTarget {
  public:
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
    bool IsActive() override;
    void SetActive(bool value) override;

  protected:
    engine::Transform& Placement() override;

  private:
    void WarnNoColor();

    bool warnedNoColor_ = false;
};

}  // namespace orvo
