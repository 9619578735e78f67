/*
 * Saves, restores and blends a transform's world pose for the recorder timeline, moving position
 * and rotation together.
 */
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {

TransformSnapshot TransformTimeline::CopySnapshot() {
    const engine::Transform& transform = component();
    return {transform.position(), transform.rotation()};
}

void TransformTimeline::ApplySnapshot(const TransformSnapshot& snapshot) {
    component().SetPositionAndRotation(snapshot.position, snapshot.rotation);
}

TransformSnapshot TransformTimeline::LerpSnapshots(const TransformSnapshot& from,
                                                   const TransformSnapshot& to, float t) {
    // Both parts blend with the same t, so a rewound object turns in step with its movement.
    return {engine::Vector3::Lerp(from.position, to.position, t),
            engine::Quaternion::Lerp(from.rotation, to.rotation, t)};
}

}  // namespace timecontrol
