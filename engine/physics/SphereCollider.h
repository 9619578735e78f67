#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around the centre; its radius grows with the largest scale.
class SphereCollider : public Collider {
  public:
    Vector3 center() const noexcept { return center_; }
    void SetCenter(Vector3 center);
    float radius() const noexcept { return radius_; }
    // Set the radius; negative or non-finite values are refused and logged.
    void SetRadius(float radius);
    Bounds bounds() const override;

  protected:
    bool AsSphere(Vector3& center, float& radius) const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
