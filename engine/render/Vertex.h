#pragma once

#include <cstdint>

#include "engine/math/Color32.h"

namespace engine {

// One vertex as the device takes it: position, texture coordinate, colour (24 bytes).
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color32 color{255, 255, 255, 255};
};

static_assert(sizeof(Vertex) == 24, "the device's vertex layout is 24 bytes");

}  // namespace engine
