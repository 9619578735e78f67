/*
 * Fades from the alpha found at each start; every update rereads the whole colour, so changes made
 * to the other channels meanwhile are kept.
 */
#include "framework/tween/FadeToAction.h"

#include "framework/tween/ActionMasks.h"

namespace orvo {

void FadeToAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    startAlpha = target.GetColor().a;
    alphaOffset = alpha - startAlpha;
}

void FadeToAction::Update(float t) {
    ActionTarget& target = RunningTarget();
    engine::Color color = target.GetColor();
    color.a = Course(startAlpha, alphaOffset, alpha, t);
    target.SetColor(color);
}

}  // namespace orvo
