#pragma once

#include "framework/tween/IntervalAction.h"

namespace orvo {

// Changes the alpha of the target's colour to a value; the other channels stay whatever the
// target reports.
class FadeToAction : public IntervalAction {
  public:
    FadeToAction(float alpha, float duration) : IntervalAction(duration), alpha(alpha) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    float startAlpha = 0.0f;
    float alphaOffset = 0.0f;
    float alpha;
};

}  // namespace orvo
