/*
 * Holds a texture's size, filter mode and version, the number a device compares to know when to
 * upload again. Real changes raise the version through Touch; setting a value it already has does
 * not.
 */
#include "engine/render/Texture.h"

#include <string>
#include <utility>

#include "engine/render/GraphicsDevice.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

void CheckSize(const std::string& name, int width, int height) {
    if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        throw ArgumentOutOfRangeException("Texture '" + name + "': size " + std::to_string(width) +
                                          "x" + std::to_string(height) + " is outside 1..16384");
    }
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Object(std::move(name)), width_(width), height_(height) {
    // The parameter has been moved into Object, so the name is read back from there.
    CheckSize(this->name(), width, height);
}

Texture::~Texture() {
    ReleaseGpu();
}

void Texture::SetFilterMode(FilterMode mode) {
    if (mode == filterMode_) return;
    filterMode_ = mode;
    Touch();
}

void Texture::SetSize(int width, int height) {
    // Checked before anything is stored, so a throw leaves the old size in place.
    CheckSize(name(), width, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Touch();
}

void Texture::ReleaseGpu() {
    GraphicsDevice::Current().Release(gpu_, GpuKind::Texture);
    // Clears the handle so that no released one is left for later use.
    gpu_ = {};
}

}  // namespace engine
