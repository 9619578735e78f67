#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from an origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    // The direction is normalized (a zero direction stays zero).
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    // Return the point at a distance along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
