#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "timecontrol/recording/RecorderTimeline.h"

namespace timecontrol {

// The world placement of a transform (its scale is not recorded).
struct TransformSnapshot {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// Records and rewinds the world position and rotation of an object without a physics body.
class TransformTimeline : public RecorderTimeline<engine::Transform, TransformSnapshot> {
  public:
    TransformTimeline(Timeline* timeline, engine::Transform* transform)
        : RecorderTimeline(timeline, transform) {}

    TransformSnapshot CopySnapshot() override;
    void ApplySnapshot(const TransformSnapshot& snapshot) override;
    TransformSnapshot LerpSnapshots(const TransformSnapshot& from, const TransformSnapshot& to,
                                    float t) override;
};

}  // namespace timecontrol
