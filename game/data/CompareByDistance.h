#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

// Orders components nearest first by their planar (x, y) distance to a point.
class CompareByDistance {
  public:
    explicit CompareByDistance(engine::Vector3 point) : point_(point) {}

    // Return 1 when a is farther than b, -1 when nearer, 0 otherwise (a distance that is not a
    // number included).
    int Compare(const engine::Component& a, const engine::Component& b) const {
        const double da = Distance(a);
        const double db = Distance(b);
        if (da > db) return 1;
        if (da < db) return -1;
        return 0;
    }

  private:
    double Distance(const engine::Component& component) const {
        const engine::Vector3 p = component.transform().position();
        return std::hypot(static_cast<double>(p.x) - point_.x, static_cast<double>(p.y) - point_.y);
    }

    engine::Vector3 point_;
};

}  // namespace game
