#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Vertex.h"

namespace engine {

// Write the four corners of a rectangle in local space (at local z), transformed to world
// space, in the order the draw queue takes: bottom left, top left, top right, bottom right.
inline void WriteQuad(Vertex* out, const Matrix4x4& toWorld, const Rect& local, const Rect& uv,
                      Color32 colour, float z = 0.0f) {
    const float xs[4] = {local.x, local.x, local.x + local.width, local.x + local.width};
    const float ys[4] = {local.y, local.y + local.height, local.y + local.height, local.y};
    const float us[4] = {uv.x, uv.x, uv.x + uv.width, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height, uv.y + uv.height, uv.y};
    const auto& m = toWorld.m;
    for (int i = 0; i < 4; ++i) {
        Vertex& v = out[i];
        v.x = m[0] * xs[i] + m[4] * ys[i] + m[8] * z + m[12];
        v.y = m[1] * xs[i] + m[5] * ys[i] + m[9] * z + m[13];
        v.z = m[2] * xs[i] + m[6] * ys[i] + m[10] * z + m[14];
        v.u = us[i];
        v.v = vs[i];
        v.color = colour;
    }
}

// Return the world box around a local rectangle.
inline Bounds WorldBoundsOf(const Matrix4x4& toWorld, const Rect& local) {
    Bounds box(toWorld.MultiplyPoint3x4({local.x, local.y, 0.0f}), Vector3::zero);
    box.Encapsulate(toWorld.MultiplyPoint3x4({local.x + local.width, local.y, 0.0f}));
    box.Encapsulate(toWorld.MultiplyPoint3x4({local.x, local.y + local.height, 0.0f}));
    box.Encapsulate(
        toWorld.MultiplyPoint3x4({local.x + local.width, local.y + local.height, 0.0f}));
    return box;
}

}  // namespace engine
