/*
 * Ties a render texture's device objects to its size and lifetime, dropping them on resize or
 * destruction and comparing device ids to tell whether they exist.
 */
#include "engine/render/RenderTexture.h"

#include <utility>

#include "engine/render/GraphicsDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(std::move(name), width, height), depth_(depth < 0 ? 0 : depth) {}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    Release();
    SetSize(width, height);
}

void RenderTexture::Create() {
    GraphicsDevice::Current().Prepare(*this);
}

void RenderTexture::Release() {
    GraphicsDevice::Current().Release(gpu(), GpuKind::RenderTarget);
    gpu() = {};
}

bool RenderTexture::IsCreated() const {
    // Objects made by an earlier device do not count, hence the id comparison.
    return gpu().device != 0 && gpu().device == GraphicsDevice::Current().id();
}

}  // namespace engine
