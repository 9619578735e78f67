#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDriver.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "tests/timecontrol/TimeControlTest.h"

namespace timecontrol {

// A time-control test with the 2D and 3D physics stepped in every fixed step (one per frame).
class PhysicsTimeControlTest : public TimeControlTest {
  protected:
    PhysicsTimeControlTest() : physics2d_(runtime()), physics3d_(runtime()) {}

    // Give the object a timeline on the world clock and start it.
    Timeline* StartTimeline(engine::GameObject& object) {
        auto* timeline = object.AddComponent<Timeline>();
        timeline->SetMode(TimelineMode::Global);
        timeline->SetGlobalClockKey(std::string(WorldClockKey));
        StepFrames(1);
        return timeline;
    }
    // Give the world clock the scale and step until the timeline follows it.
    void SetScale(Timeline& timeline, float scale) {
        clock(WorldClockKey).LerpTimeScale(scale, 0.0f);
        for (int i = 0; i < 3 && timeline.GetTimeScale() != scale; ++i)
            StepFrames(1);
        ASSERT_EQ(timeline.GetTimeScale(), scale);
    }

  private:
    engine::Physics2DDriver physics2d_;
    engine::PhysicsDriver physics3d_;
};

}  // namespace timecontrol
