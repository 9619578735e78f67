#pragma once

#include "engine/core/Handle.h"
#include "timecontrol/clocks/Clock.h"

namespace timecontrol {

class Timeline;

// A clock private to one game object, followed by the Timeline on that object.
class LocalClock : public Clock {
  public:
    LocalClock() = default;

    // Find the timeline of the same object; none raises TimeControlException.
    virtual void CacheComponents();
    // Return the timeline found at awake, or null.
    Timeline* GetTimeline() const;

    void Awake() override;

  private:
    engine::Handle<Timeline> timeline_;
};

}  // namespace timecontrol
