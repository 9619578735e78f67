#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics2d/Collider2D.h"
#include "timecontrol/clocks/AreaClock.h"

namespace timecontrol {

// An area clock over a 2D trigger collider. Depth hardly matters: the area reaches 999 units
// deep around its collider.
class AreaClock2D : public AreaClock<engine::Collider2D, engine::Vector2> {
  public:
    AreaClock2D() = default;

    float PointTimeScale(engine::Vector3 position) override;
    bool ContainsPoint(engine::Vector3 point) const override;
    bool Touches(const engine::Collider2D& other) const override {
        return collider_.Get() != nullptr && other.IsTouching(*collider_);
    }

    void OnTriggerEnter2D(engine::Collider2D& other) override { ColliderEntered(other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { ColliderExited(other); }
};

}  // namespace timecontrol
