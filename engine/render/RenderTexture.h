#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A texture cameras draw into: a colour buffer and, when depth is not 0, a depth buffer. The
// device objects are made when first drawn into or sampled and freed by Release or with the
// texture; a resize frees them, so the next use makes them at the new size.
class RenderTexture : public Texture {
  public:
    // depth: 0 for none, otherwise the bits of the depth buffer wanted (at least 16 are made).
    RenderTexture(int width, int height, int depth, std::string name = "RenderTexture");
    ~RenderTexture() override;

    int depth() const noexcept { return depth_; }
    // Change the size; the device objects are made again on their next use.
    void Resize(int width, int height);
    // Make the device objects now (a device without them, the null one, only records it).
    void Create();
    // Free the device objects; the texture stays usable and is made again on its next use.
    void Release();
    // Return whether the device objects exist.
    bool IsCreated() const;

  private:
    int depth_;
};

}  // namespace engine
