#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the size around the centre, in the object's local space.
class BoxCollider : public Collider {
  public:
    Vector3 center() const noexcept { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const noexcept { return size_; }
    // Set the size; non-finite values are refused and logged, negative ones taken as positive.
    void SetSize(Vector3 size);
    Bounds bounds() const override;

  private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
