/*
 * Turns the colour-by course into one that ends at a fixed destination.
 */
#include "framework/tween/ColorToAction.h"

namespace orvo {

// For example, 0xFF000080 gives red 128/255, green and blue 0, alpha 1.
engine::Color ColorToAction::Unpack(std::uint32_t packed) {
    const auto byte = [packed](int shift) { return static_cast<int>((packed >> shift) & 0xFFu); };
    return ColorFromBytes(byte(0), byte(8), byte(16), byte(24));
}

void ColorToAction::StartWithTarget(ActionTarget& target) {
    ColorByAction::StartWithTarget(target);
    // Must follow the base call, which reads start.
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
