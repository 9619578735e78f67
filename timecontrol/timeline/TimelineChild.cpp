#include "timecontrol/timeline/TimelineChild.h"

#include "engine/core/GameObject.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

TimelineChild::~TimelineChild() {
    // The parent walks its children when its scale changes; none may be left dangling there.
    if (Timeline* parent = parent_.Get()) parent->RemoveChild(*this);
}

void TimelineChild::CacheParent() {
    Timeline* previous = parent_.Get();
    Timeline* parent = GetComponentInParent<Timeline>();
    if (parent == nullptr) {
        throw TimeControlException("Timeline child on '" + name() +
                                   "' needs a Timeline on its object or an ancestor");
    }
    if (previous != nullptr) previous->RemoveChild(*this);
    parent_ = parent;
    parent->AddChild(*this);
}

void TimelineChild::Awake() {
    CacheParent();
    CacheComponents();
}

}  // namespace timecontrol
