#pragma once

#include <memory>

#include "framework/tween/EaseAction.h"

namespace orvo {

// A curve an ease can follow: progress in, eased progress out.
class EaseCurve {
  public:
    virtual ~EaseCurve() = default;
    // Return the curve's value at t.
    virtual float Evaluate(float t) const = 0;
};

// Hands the inner action the given curve evaluated at t.
class CurveEase : public EaseAction {
  public:
    // A null curve raises ArgumentNullException.
    CurveEase(std::shared_ptr<TimedAction> inner, std::shared_ptr<const EaseCurve> curve);

    float Ease(float t) const override { return curve_->Evaluate(t); }

  private:
    std::shared_ptr<const EaseCurve> curve_;
};

}  // namespace orvo
