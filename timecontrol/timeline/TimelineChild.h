#pragma once

#include "engine/core/Handle.h"
#include "timecontrol/timeline/TimelineBase.h"

namespace timecontrol {

// Gives a sub-object component timelines of its own that follow the Timeline found on the
// object or its ancestors, without a time of its own.
class TimelineChild : public TimelineBase {
  public:
    TimelineChild() = default;
    // Leaves the parent's list of children.
    ~TimelineChild() override;

    Timeline* GetTimeline() const override { return parent_.Get(); }
    Timeline* GetParent() const { return parent_.Get(); }
    // Set the parent; the parent's list of children does not follow.
    void SetParent(Timeline* parent) { parent_ = parent; }
    // Find the parent on the object or its ancestors and join its children, leaving the old
    // parent's; none raises TimeControlException.
    void CacheParent();

    void Awake() override;

  private:
    engine::Handle<Timeline> parent_;
};

}  // namespace timecontrol
