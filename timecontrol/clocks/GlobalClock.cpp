/*
 * Tracks the clocks and timelines that follow this clock in two sets of addresses. The sets own
 * nothing and compare identity, so a follower must be erased before its object is destroyed.
 */
#include "timecontrol/clocks/GlobalClock.h"

namespace timecontrol {

void GlobalClock::RegisterTimeline(Timeline& timeline) {
    timelines_.insert(&timeline);
}

void GlobalClock::UnregisterTimeline(Timeline& timeline) {
    timelines_.erase(&timeline);
}

void GlobalClock::RegisterClock(Clock& clock) {
    clocks_.insert(&clock);
}

void GlobalClock::UnregisterClock(Clock& clock) {
    clocks_.erase(&clock);
}

bool GlobalClock::HasTimeline(const Timeline& timeline) const {
    return timelines_.count(&timeline) != 0;
}

bool GlobalClock::HasClock(const Clock& clock) const {
    return clocks_.count(&clock) != 0;
}

}  // namespace timecontrol
