/*
 * Ties a clock to the Timeline beside it when it wakes. The look-up is checked before the handle
 * is assigned, so a failed one throws and leaves the earlier handle untouched.
 */
#include "timecontrol/clocks/LocalClock.h"

#include "engine/core/GameObject.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

void LocalClock::CacheComponents() {
    Timeline* timeline = GetComponent<Timeline>();
    if (timeline == nullptr) {
        throw TimeControlException("Local clock on '" + name() +
                                   "' needs a Timeline on the same game object");
    }
    timeline_ = timeline;
}

Timeline* LocalClock::GetTimeline() const {
    return timeline_.Get();
}

void LocalClock::Awake() {
    CacheComponents();
}

}  // namespace timecontrol
