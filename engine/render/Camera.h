#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class RenderTexture;

// What a camera clears before it draws (numbered as saved scenes number them).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// An orthographic camera looking along its forward axis (+z when unrotated). Cameras draw in
// depth order into the window or their target texture, each within its viewport rectangle.
// Screen points are pixels of the target from its bottom left; viewport points run 0..1 over
// the viewport; the z of both is the distance in front of the camera.
class Camera : public Behaviour {
  public:
    Camera();
    ~Camera() override;

    // Return the enabled cameras of active objects in creation order.
    static const std::vector<Camera*>& allCameras();

    // Half the height of the view in world units.
    float orthographicSize() const noexcept { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height; from the pixel rectangle unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    float depth() const noexcept { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // The layers drawn, one bit per layer.
    int cullingMask() const noexcept { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    CameraClearFlags clearFlags() const noexcept { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const noexcept { return backgroundColor_; }
    void SetBackgroundColor(Color colour) { backgroundColor_ = colour; }
    // The viewport as fractions of the target (0, 0, 1, 1 is all of it).
    Rect rect() const noexcept { return rect_; }
    void SetRect(const Rect& rect) { rect_ = rect; }
    const std::shared_ptr<RenderTexture>& targetTexture() const noexcept { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    float nearClipPlane() const noexcept { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const noexcept { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool orthographic() const noexcept { return true; }

    // Return the viewport in pixels of the target.
    Rect pixelRect() const;
    // Return the viewport rounded to whole pixels, as the device draws it.
    PixelRect pixelViewport() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Return the target's size: the target texture's, or the screen's.
    int targetWidth() const;
    int targetHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;

    // World to the camera's space (x right, y up, z forward), ignoring the transform's scale.
    Matrix4x4 worldToCameraMatrix() const;
    // The camera's space to clip space for the device.
    Matrix4x4 projectionMatrix() const;
    // Return whether a world box overlaps the view (for culling).
    bool Sees(const Vector3& min, const Vector3& max) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float orthographicSize_ = 5.0f;
    float aspect_ = 0.0f;  // 0: from the pixel rectangle
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> target_;
    float near_ = 0.3f;
    float far_ = 1000.0f;
};

}  // namespace engine
