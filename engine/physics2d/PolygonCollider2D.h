#pragma once

#include <span>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A closed outline, convex or not, split into convex pieces for the simulation.
class PolygonCollider2D : public Collider2D {
  public:
    // The outline's points relative to the offset; a unit square until set.
    const std::vector<Vector2>& points() const noexcept { return points_; }
    // Set the outline (3 to kMaxPoints points, either winding); fewer points, more points or
    // non-finite ones are refused and logged, keeping the old outline.
    void SetPoints(std::span<const Vector2> points);
    void CollectShapes(std::vector<ColliderShape2D>& out) const override;

    static constexpr int kMaxPoints = 1024;

  private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
