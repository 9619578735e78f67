#pragma once

namespace timecontrol {

// The classification of a time scale; see Timekeeper::GetTimeScaleKind.
enum class TimeScaleKind {
    Accelerated = 0,  // above 1, and NaN
    Normal = 1,
    Slowed = 2,
    Paused = 3,
    Rewinding = 4,
};

// How a clock's local scale combines with the scale below it. Readers test only for zero, so
// any value read from data other than 0 behaves as Additive.
enum class ClockBlend {
    Multiplicative = 0,
    Additive = 1,
};

}  // namespace timecontrol
