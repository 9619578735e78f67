#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size() const noexcept { return size_; }
    // Set the full width and height; negative sizes are taken as their magnitude and
    // non-finite ones are refused and logged.
    void SetSize(Vector2 size);
    void CollectShapes(std::vector<ColliderShape2D>& out) const override;

  private:
    // Until objects carry renderers there are no bounds to adopt, so a new box is 1 x 1.
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
