/*
 * Draws a frame by bringing renderers up to date, sorting the cameras by depth, clearing the
 * window if the first camera on it will not, and then running each camera in turn. For a camera it
 * sets the target and matrices, resets the shared queue, lets the visible renderers add to it and
 * submits the result. Debug lines go on last, and are dropped only after the final camera, so each
 * one can draw them. The camera list and line buffers are members and keep their memory between
 * frames.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

bool ClearsColour(const Camera& camera) {
    return camera.clearFlags() == CameraClearFlags::SolidColor ||
           camera.clearFlags() == CameraClearFlags::Skybox;
}

// A camera on the left half of an 800 wide window has width 400, so it fails and the window must
// be cleared separately.
bool CoversWindow(const Camera& camera) {
    const PixelRect viewport = camera.pixelViewport();
    return viewport.x <= 0 && viewport.y <= 0 && viewport.width >= Screen::width() &&
           viewport.height >= Screen::height();
}

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(GraphicsDevice& device) {
    device.ResetFrameStats();
    static const int ambientId = Shader::PropertyToID("_AmbientLight");
    Shader::SetGlobalColor(ambientId, RenderSettings::ambientLight());

    // Twice: a text that grows its font's atlas makes the texts prepared before it stale.
    for (int pass = 0; pass < 2; ++pass) {
        for (Renderer* renderer : Renderer::preparedRenderers())
            renderer->PrepareForRender();
    }

    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Sorting works on a copy, so the camera class's own list keeps its order, and a stable sort
    // leaves cameras of equal depth in that order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    const auto firstOnWindow = std::find_if(cameras_.begin(), cameras_.end(),
                                            [](const Camera* c) { return !c->targetTexture(); });
    // Only the first camera on the window matters, since it draws there before the others.
    if (firstOnWindow == cameras_.end() || !ClearsColour(**firstOnWindow) ||
        !CoversWindow(**firstOnWindow)) {
        const PixelRect window{0, 0, Screen::width(), Screen::height()};
        device.BeginTarget(nullptr, window, Screen::width(), Screen::height());
        device.Clear(true, true, device.clearColor());
    }
    // A camera's OnDisable during the walk cannot happen: nothing runs game code here.
    for (const Camera* camera : cameras_)
        RenderCamera(device, *camera);
    DebugLines::Clear();
}

void SceneRenderer::RenderCamera(GraphicsDevice& device, const Camera& camera) {
    const PixelRect viewport = camera.pixelViewport();
    // An empty viewport leaves before BeginTarget, so the target is not even cleared.
    if (viewport.width <= 0 || viewport.height <= 0) return;
    device.BeginTarget(camera.targetTexture().get(), viewport, Screen::width(), Screen::height());
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device.Clear(true, true, camera.backgroundColor());
            break;
        case CameraClearFlags::Depth:
            // Colour is kept, so this camera draws over what earlier ones left.
            device.Clear(false, true, Color::black);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    const Matrix4x4 view = camera.worldToCameraMatrix();
    device.SetViewProjection(camera.projectionMatrix() * view);

    queue_.Reset(view, camera.orthographicSize() * camera.aspect(), camera.orthographicSize(),
                 camera.nearClipPlane(), camera.farClipPlane());
    const int mask = camera.cullingMask();
    // Renderers, their objects and transforms lie all over memory: each is fetched a few
    // renderers ahead of its use, so the walk does not stall on every one.
    const std::vector<Renderer*>& renderers = Renderer::allRenderers();
    const std::size_t count = renderers.size();
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < count; ++i) {
        // Each fetch relies on the one before: the renderer must be loaded to find its object, and
        // the object to reach its transform. At i = 0 these are renderers 12, 8 and 4, and the
        // count tests drop them near the end of the list.
        if (i + 3 * kAhead < count) {
            const char* next = reinterpret_cast<const char*>(renderers[i + 3 * kAhead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        if (i + 2 * kAhead < count) {
            const auto* object =
                reinterpret_cast<const char*>(&renderers[i + 2 * kAhead]->gameObject());
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        if (i + kAhead < count) renderers[i + kAhead]->transform().PrefetchWorld();
        Renderer* renderer = renderers[i];
        // Layer 3 tests the mask for 1 << 3, which is 8. This cheap test comes before the bounds,
        // which may have to be computed.
        if ((mask & (1 << renderer->gameObject().layer())) == 0) continue;
        if (!renderer->CullsInCollect() && !queue_.Sees(renderer->bounds())) continue;
        renderer->Collect(queue_, camera);
    }
    queue_.Submit(device);
    DrawDebugLines(device);
}

void SceneRenderer::DrawDebugLines(GraphicsDevice& device) {
    const std::span<const DebugLines::Line> lines = DebugLines::Lines();
    // Headless runs leave before the shader lookup, so they log no error for a missing one.
    if (lines.empty() || !device.isReal()) return;
    if (!lineMaterialTried_) {
        lineMaterialTried_ = true;
        // Untextured (the white texture) and white: the vertices carry the line colours.
        lineMaterial_ = Material::WithShader("Sprites/Default");
    }
    if (!lineMaterial_) return;
    lineVertices_.clear();
    lineIndices_.clear();
    for (const DebugLines::Line& line : lines) {
        for (const Vector3& point : {line.start, line.end}) {
            // The index is taken before the push, so it names the vertex about to be added: two
            // lines give 0, 1, 2, 3.
            lineIndices_.push_back(static_cast<std::uint32_t>(lineVertices_.size()));
            lineVertices_.push_back({point.x, point.y, point.z, 0.0f, 0.0f, line.color});
        }
    }
    device.SetFrameGeometry(lineVertices_, lineIndices_);
    DrawCall call;
    call.material = lineMaterial_.get();
    call.indexCount = static_cast<std::uint32_t>(lineIndices_.size());
    call.primitive = Primitive::Lines;
    device.Draw(call);
}

}  // namespace engine
