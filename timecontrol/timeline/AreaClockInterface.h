#pragma once

#include "timecontrol/clocks/TimeScaleKind.h"

namespace timecontrol {

class Timeline;

// What a timeline asks of the area clocks whose volume contains it. An area clock adds itself
// to the timeline's list when it captures the timeline and removes itself when it releases it
// or is destroyed.
class AreaClockInterface {
  public:
    virtual ~AreaClockInterface() = default;

    // Forget the timeline and leave its list.
    virtual void Release(Timeline& timeline) = 0;
    // Return the scale the area imposes on the timeline now.
    virtual float TimeScaleFor(Timeline& timeline) = 0;
    // Return how the timeline combines that scale with its own.
    virtual ClockBlend GetInnerBlend() const = 0;
};

}  // namespace timecontrol
