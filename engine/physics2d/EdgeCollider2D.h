#pragma once

#include <span>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// An open line of segments through its points (relative to the offset), solid from both sides.
class EdgeCollider2D : public Collider2D {
  public:
    const std::vector<Vector2>& points() const noexcept { return points_; }
    // Set the line (2 to kMaxPoints points); fewer, more or non-finite points are refused and
    // logged, keeping the old line.
    void SetPoints(std::span<const Vector2> points);
    float edgeRadius() const noexcept { return edgeRadius_; }
    // Round the line by a radius; negative or non-finite values are refused and logged.
    void SetEdgeRadius(float radius);
    void CollectShapes(std::vector<ColliderShape2D>& out) const override;

    static constexpr int kMaxPoints = 1024;

  private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
