#pragma once

namespace timecontrol {

// Which clock a timeline follows.
enum class TimelineMode {
    Local = 0,   // the LocalClock on the timeline's own object
    Global = 1,  // the GlobalClock registered in the Timekeeper under the timeline's key
};

}  // namespace timecontrol
