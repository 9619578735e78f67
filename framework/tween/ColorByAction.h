#pragma once

#include "engine/math/Color.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Changes the masked channels of the target's colour by an offset added to the colour at start.
class ColorByAction : public IntervalAction {
  public:
    // The mask is the non-zero mask of the four values.
    ColorByAction(float r, float g, float b, float a, float duration)
        : ColorByAction(engine::Color{r, g, b, a}, duration) {}
    // Channels as 0-255, divided by 255.
    ColorByAction(int r, int g, int b, int a, float duration)
        : ColorByAction(ColorFromBytes(r, g, b, a), duration) {}
    ColorByAction(engine::Color offset, float duration)
        : ColorByAction(offset, NonZeroMask(offset), duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    ColorByAction(engine::Color offset, int channelMask, float duration)
        : IntervalAction(duration), offset(offset), channelMask(channelMask) {}

    engine::Color start;
    engine::Color offset;
    int channelMask;
    // The colour at progress 1: start + offset, or a colour-to's destination.
    engine::Color end;
};

}  // namespace orvo
