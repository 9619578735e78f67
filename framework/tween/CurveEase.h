#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/AnimationCurve.h"
#include "framework/tween/EaseAction.h"

namespace orvo {

// Hands the inner action a curve evaluated at t. The curve is copied when the ease is built:
// later edits of the curve or of the library do not change it.
class CurveEase : public EaseAction {
  public:
    CurveEase(std::shared_ptr<TimedAction> inner, engine::AnimationCurve curve)
        : EaseAction(std::move(inner)), curve_(std::move(curve)) {}
    // The curve of that name in the ease curve library; a missing name, or no library at all,
    // raises KeyNotFoundException naming the curve.
    CurveEase(std::shared_ptr<TimedAction> inner, std::string_view curveName);

    float Ease(float t) const override { return curve_.Evaluate(t); }

  private:
    static engine::AnimationCurve FindCurve(std::string_view name);

    engine::AnimationCurve curve_;
};

}  // namespace orvo
