#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// A timeline whose component timelines a test can build again, as a change of the particle
// kind does.
class RebuildableTimeline : public Timeline {
  public:
    void Rebuild() { CacheComponents(); }
};

class ComponentTimelineTest : public TimeControlTest {
  protected:
    // Add a timeline on the world clock to an object whose components are already in place (the
    // timeline builds its component timelines as it awakes).
    template <class T = Timeline>
    T* AddTimeline(engine::GameObject& object) {
        auto* timeline = object.AddComponent<T>();
        timeline->SetMode(TimelineMode::Global);
        timeline->SetGlobalClockKey(std::string(WorldClockKey));
        return timeline;
    }
    // Put the world clock at the scale and step until every timeline has taken it.
    void SetScale(float scale) {
        clock(WorldClockKey).LerpTimeScale(scale, 0.0f);
        StepFrames(2);
    }
};

}  // namespace timecontrol
