#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A disc centred on the offset; its radius grows with the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const noexcept { return radius_; }
    // Set the radius; a negative or non-finite radius is refused and logged.
    void SetRadius(float radius);
    void CollectShapes(std::vector<ColliderShape2D>& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
