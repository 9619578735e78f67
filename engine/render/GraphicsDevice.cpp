/*
 * Hands out the current device and implements the null device, which does the bookkeeping of
 * render textures without making GPU objects. Current returns what Install stored, or the null
 * device when that is null, so callers get a usable device either way.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Counts from 1, leaving 0 to mean no device in a GpuResource.
std::uint32_t NextDeviceId() {
    static std::uint32_t next = 0;
    return ++next;
}

// Never destroyed: assets held by static caches free themselves through it at exit.
NullGraphicsDevice& NullDevice() {
    static auto* device = new NullGraphicsDevice;
    return *device;
}

GraphicsDevice*& Installed() {
    static GraphicsDevice* device = nullptr;
    return device;
}

}  // namespace

GraphicsDevice::GraphicsDevice() : id_(NextDeviceId()) {}

GraphicsDevice::~GraphicsDevice() {
    // Clears the pointer if this device is still installed, so Current does not return a destroyed
    // one.
    if (Installed() == this) Installed() = nullptr;
}

GraphicsDevice& GraphicsDevice::Current() {
    GraphicsDevice* device = Installed();
    return device != nullptr ? *device : NullDevice();
}

void GraphicsDevice::Install(GraphicsDevice* device) {
    Installed() = device;
}

void NullGraphicsDevice::BeginTarget(RenderTexture* target, PixelRect, int, int) {
    if (target != nullptr) Prepare(*target);
}

void NullGraphicsDevice::Prepare(RenderTexture& texture) {
    GpuResource& gpu = texture.gpu();
    if (gpu.device == id() && gpu.width == texture.width() && gpu.height == texture.height())
        return;
    // A resize gives back the old counts before adding new ones, so the totals stay the same.
    Release(gpu, GpuKind::RenderTarget);
    gpu.device = id();
    gpu.width = texture.width();
    gpu.height = texture.height();
    ++counts_.textures;
    ++counts_.framebuffers;
}

void NullGraphicsDevice::Release(GpuResource& resource, GpuKind kind) {
    if (resource.device != id()) return;
    // Prepare counts render targets alone, so other kinds must not lower the totals.
    if (kind == GpuKind::RenderTarget) {
        --counts_.textures;
        --counts_.framebuffers;
    }
    resource = {};
}

bool NullGraphicsDevice::ReadPixels(RenderTexture*, PixelRect area, std::vector<Color32>& out) {
    if (area.width <= 0 || area.height <= 0) return false;
    out.assign(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height),
               Color32{});
    return true;
}

}  // namespace engine
