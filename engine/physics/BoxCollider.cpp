/*
 * Keeps a box in local space and derives its axis-aligned world bounds from the object's matrix on
 * each call. The setters let only finite values in, and sizes are stored without sign.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/util/Debug.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    // One bad component refuses the whole vector, and the previous centre stays.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Debug::LogError("BoxCollider '" + name() + "': refused a non-finite centre");
        return;
    }
    center_ = center;
}

void BoxCollider::SetSize(Vector3 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Debug::LogError("BoxCollider '" + name() + "': refused a non-finite size");
        return;
    }
    size_ = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
}

Bounds BoxCollider::bounds() const {
    // The world box around the turned and scaled box: each world axis gathers the absolute
    // reach of the three local half sizes.
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector3 half = size_ * 0.5f;
    const Vector3 center = m.MultiplyPoint3x4(center_);
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        // Elements 0, 4 and 8 plus row are one matrix row. A unit cube turned 45 degrees about z
        // reaches 0.707 * 0.5 + 0.707 * 0.5, about 0.707, along x.
        const float reach = std::abs(m.m[0 + row]) * half.x + std::abs(m.m[4 + row]) * half.y +
                            std::abs(m.m[8 + row]) * half.z;
        extents[row] = reach;
    }
    Bounds result;
    result.center = center;
    result.extents = extents;
    return result;
}

}  // namespace engine
