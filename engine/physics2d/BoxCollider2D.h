#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A rectangle centred on the offset. A new box on an object that draws (a Renderer) takes
// what it draws as its size and offset, when it wakes, unless a size was set before; otherwise
// it is 1 x 1.
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size() const noexcept { return size_; }
    // Set the full width and height; negative sizes are taken as their magnitude and
    // non-finite ones are refused and logged.
    void SetSize(Vector2 size);
    void CollectShapes(std::vector<ColliderShape2D>& out) const override;

    void Awake() override;

  private:
    Vector2 size_{1.0f, 1.0f};
    bool sizeSet_ = false;
};

}  // namespace engine
