#include "framework/tween/CurveEase.h"

#include "engine/util/Exceptions.h"

namespace orvo {

CurveEase::CurveEase(std::shared_ptr<TimedAction> inner, std::shared_ptr<const EaseCurve> curve)
    : EaseAction(std::move(inner)), curve_(std::move(curve)) {
    if (!curve_) throw engine::ArgumentNullException("CurveEase: the curve is null");
}

}  // namespace orvo
