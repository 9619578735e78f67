/*
 * Connects 3D trigger events to the capture and release logic of the base class, and supplies the
 * geometry that logic leaves open.
 */
#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "timecontrol/clocks/AreaClock.h"

namespace timecontrol {

// An area clock over a 3D trigger collider.
class AreaClock3D : public AreaClock<engine::Collider, engine::Vector3> {
  public:
    AreaClock3D() = default;

    float PointTimeScale(engine::Vector3 position) override;
    bool ContainsPoint(engine::Vector3 point) const override;
    // Used on exit to drop colliders that have left; before Awake has found the area's collider,
    // nothing touches.
    bool Touches(const engine::Collider& other) const override {
        return collider_.Get() != nullptr && other.Overlaps(*collider_);
    }

    void OnTriggerEnter(engine::Collider& other) override { ColliderEntered(other); }
    void OnTriggerExit(engine::Collider& other) override { ColliderExited(other); }
};

}  // namespace timecontrol
