#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box by its centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Make a box around center with the full size.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetSize(Vector3 value) { extents = value * 0.5f; }
    void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Return whether the point lies inside or on the surface.
    constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
    // Return whether two boxes touch or overlap.
    constexpr bool Intersects(const Bounds& other) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        const Vector3 otherLo = other.min();
        const Vector3 otherHi = other.max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
               lo.z <= otherHi.z && hi.z >= otherLo.z;
    }
    // Grow to include the point.
    void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    // Grow to include the box.
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // Grow the size by amount on every axis.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }
    // Return the point of the box nearest to point.
    constexpr Vector3 ClosestPoint(Vector3 point) const {
        return Vector3::Max(min(), Vector3::Min(max(), point));
    }
    // Return the squared distance from the point to the box (0 inside).
    constexpr float SqrDistance(Vector3 point) const {
        return (ClosestPoint(point) - point).sqrMagnitude();
    }

    // Equal when centres and extents are equal within the vector tolerance.
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace engine
