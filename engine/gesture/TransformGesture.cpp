/*
 * Turns a move of the pointers' centre into a world-space delta by projecting the old and new
 * centres through the press camera at the object's depth and subtracting.
 */
#include "engine/gesture/TransformGesture.h"

#include <cmath>
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Vector3 TransformGesture::PositionDeltaOf(Vector2 previousCentre, Vector2 centre) const {
    const std::vector<GesturePointer>& pointers = activePointers();
    const Camera* camera = pointers.empty() ? nullptr : pointers.front().camera.Get();
    // With no pointer held or the camera gone there is nothing to project through, so the object
    // stays put.
    if (camera == nullptr) return Vector3{};
    const Transform& eye = camera->transform();
    // Depth is measured along the view direction, and both points share it, so the delta has no
    // part towards the camera.
    const float distance = Vector3::Dot(transform().position() - eye.position(), eye.forward());
    const Vector3 from = camera->ScreenToWorldPoint({previousCentre.x, previousCentre.y, distance});
    const Vector3 to = camera->ScreenToWorldPoint({centre.x, centre.y, distance});
    const Vector3 delta = to - from;
    // A camera without extent (zero size or viewport) maps every pixel nowhere.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z))
        return Vector3{};
    return delta;
}

}  // namespace engine
