#pragma once

#include <cstdint>

#include "framework/tween/ColorByAction.h"

namespace orvo {

// Changes the masked channels of the target's colour to a destination.
class ColorToAction : public ColorByAction {
  public:
    ColorToAction(int channelMask, engine::Color destination, float duration)
        : ColorByAction(destination, channelMask, duration), destination(destination) {}
    ColorToAction(int channelMask, float r, float g, float b, float a, float duration)
        : ColorToAction(channelMask, engine::Color{r, g, b, a}, duration) {}
    // Channels as 0-255, divided by 255.
    ColorToAction(int r, int g, int b, int a, int channelMask, float duration)
        : ColorToAction(channelMask, ColorFromBytes(r, g, b, a), duration) {}
    // A packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    ColorToAction(std::uint32_t packed, int channelMask, float duration)
        : ColorToAction(channelMask, Unpack(packed), duration) {}

    void StartWithTarget(ActionTarget& target) override;

    // Return the colour of a packed 32-bit value (red in the lowest byte).
    static engine::Color Unpack(std::uint32_t packed);

  protected:
    engine::Color destination;
};

}  // namespace orvo
