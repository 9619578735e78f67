#pragma once

#include <cstdint>

namespace engine {

// What a graphics device made for an asset (a texture, a mesh, a render target). The device id
// tells whose objects they are: a device only frees its own, so an asset that outlives a
// window's context is made again by the next device instead of naming freed objects.
struct GpuResource {
    std::uint32_t device = 0;     // the device that made the objects; 0 when none
    std::uint32_t primary = 0;    // texture or vertex buffer
    std::uint32_t secondary = 0;  // framebuffer or index buffer
    std::uint32_t tertiary = 0;   // depth buffer or vertex array
    std::uint32_t version = 0;    // the asset version the objects hold
    int width = 0;
    int height = 0;
};

}  // namespace engine
