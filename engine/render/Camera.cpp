/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space
 * for an orthographic view. OnEnable puts a camera in the shared list, and OnDisable and the
 * destructor take it out. Sizes flow one way: the target's size gives pixelRect, pixelRect gives
 * the aspect unless one was set, and the aspect with orthographicSize_ gives the half extents that
 * projection, conversion and culling share. These are worked out again on each call, so a new
 * target or rectangle takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the list exists even if a camera is enabled
// during static initialisation.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() = default;

// The list holds raw pointers, so a camera destroyed while enabled must leave it here. Erasing one
// that is already gone changes nothing.
Camera::~Camera() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    // Creation order, whatever the order of enabling: ties in depth keep it.
    const auto at = std::lower_bound(
        cameras.begin(), cameras.end(), this,
        [](const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // Enabling twice adds no second entry. The search relies on the list being sorted by instance
    // id, which inserting at this position preserves.
    if (at == cameras.end() || *at != this) cameras.insert(at, this);
}

void Camera::OnDisable() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    target_ = std::move(texture);
}

int Camera::targetWidth() const {
    return target_ ? target_->width() : Screen::width();
}

int Camera::targetHeight() const {
    return target_ ? target_->height() : Screen::height();
}

// A rect from -0.25 to 0.75 on a target 800 wide gives 0 to 600: the edges are clamped, so the
// part outside is cut off and not shifted in.
Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(targetWidth());
    const auto h = static_cast<float>(targetHeight());
    // The viewport is clipped to the target, as the device can draw no further.
    const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * h;
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

PixelRect Camera::pixelViewport() const {
    const Rect r = pixelRect();
    // Rounding the edges and not the size makes neighbouring viewports meet. Halves of a target 5
    // wide become 0..3 and 3..5, while rounding both widths of 2.5 would give 3 and 3, an overlap.
    const auto x0 = static_cast<int>(std::lround(r.xMin()));
    const auto y0 = static_cast<int>(std::lround(r.yMin()));
    const auto x1 = static_cast<int>(std::lround(r.xMax()));
    const auto y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

int Camera::pixelWidth() const {
    return pixelViewport().width;
}

int Camera::pixelHeight() const {
    return pixelViewport().height;
}

// A set aspect wins if it is positive. Otherwise the unrounded rectangle decides, and one without
// height gives 1 so that nothing divides by zero.
float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * aspect();
    // The camera's space has z forward; GL's eye space looks down -z, hence the flip.
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, near_, far_) *
           Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

// The inverse of ViewportToWorldPoint. With a half height of 5, a point 2.5 above the camera's
// axis gets y = 2.5 / 10 + 0.5 = 0.75. A view without width or height puts every point at its
// centre, 0.5.
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(position);
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * aspect();
    const float x = halfWidth != 0.0f ? local.x / (2.0f * halfWidth) + 0.5f : 0.5f;
    const float y = halfHeight != 0.0f ? local.y / (2.0f * halfHeight) + 0.5f : 0.5f;
    return {x, y, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * aspect();
    const Vector3 local{(position.x - 0.5f) * 2.0f * halfWidth,
                        (position.y - 0.5f) * 2.0f * halfHeight, position.z};
    const Transform& t = transform();
    // Rotation and position are applied without scale, to match worldToCameraMatrix.
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    const float x = r.width != 0.0f ? (position.x - r.x) / r.width : 0.0f;
    const float y = r.height != 0.0f ? (position.y - r.y) / r.height : 0.0f;
    return {x, y, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

bool Camera::Sees(const Vector3& min, const Vector3& max) const {
    // The box's corners in the camera's space; a rotated camera sees the box's hull there.
    const Matrix4x4 view = worldToCameraMatrix();
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    // Bits 0, 1 and 2 of i choose max or min for x, y and z, so i = 5 is the corner (max.x, min.y,
    // max.z).
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y,
                             (i & 4) != 0 ? max.z : min.z};
        const Vector3 p = view.MultiplyPoint3x4(corner);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * aspect();
    // Touching the edge counts as seen. For a rotated camera lo and hi enclose more than the box
    // itself, so a box just outside may pass, but one that is in view is not rejected.
    return hi.x >= -halfWidth && lo.x <= halfWidth && hi.y >= -halfHeight && lo.y <= halfHeight &&
           hi.z >= near_ && lo.z <= far_;
}

}  // namespace engine
