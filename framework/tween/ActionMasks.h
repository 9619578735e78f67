#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "framework/tween/ActionTarget.h"

namespace orvo {

// Bits of the axes an action writes.
namespace AxisMask {
inline constexpr int X = 1;
inline constexpr int Y = 2;
inline constexpr int Z = 4;
inline constexpr int XY = X | Y;
inline constexpr int All = X | Y | Z;
}  // namespace AxisMask

// Bits of the colour channels an action writes.
namespace ChannelMask {
inline constexpr int R = 1;
inline constexpr int G = 2;
inline constexpr int B = 4;
inline constexpr int A = 8;
inline constexpr int RGB = R | G | B;
inline constexpr int All = R | G | B | A;
}  // namespace ChannelMask

// The engine's Space argument: 1 addresses local placement, every other value world placement.
inline constexpr int kSpaceSelf = 1;
inline constexpr int kSpaceWorld = 0;

// Return the mask of the components that are not 0: a component given as 0 is left alone.
constexpr int NonZeroMask(engine::Vector3 v) {
    return (v.x != 0.0f ? AxisMask::X : 0) | (v.y != 0.0f ? AxisMask::Y : 0) |
           (v.z != 0.0f ? AxisMask::Z : 0);
}
constexpr int NonZeroMask(engine::Color c) {
    return (c.r != 0.0f ? ChannelMask::R : 0) | (c.g != 0.0f ? ChannelMask::G : 0) |
           (c.b != 0.0f ? ChannelMask::B : 0) | (c.a != 0.0f ? ChannelMask::A : 0);
}

// One component of an action's course: start + offset * t, and exactly end at t = 1 (a
// to-action's destination, which start + (destination - start) can miss by a rounding step).
constexpr float Course(float start, float offset, float end, float t) {
    return t == 1.0f ? end : start + offset * t;
}

// Return current with the masked components replaced by their course at t.
constexpr engine::Vector3 Interpolate(engine::Vector3 current, engine::Vector3 start,
                                      engine::Vector3 offset, engine::Vector3 end, float t,
                                      int mask) {
    if (mask & AxisMask::X) current.x = Course(start.x, offset.x, end.x, t);
    if (mask & AxisMask::Y) current.y = Course(start.y, offset.y, end.y, t);
    if (mask & AxisMask::Z) current.z = Course(start.z, offset.z, end.z, t);
    return current;
}
constexpr engine::Color Interpolate(engine::Color current, engine::Color start,
                                    engine::Color offset, engine::Color end, float t, int mask) {
    if (mask & ChannelMask::R) current.r = Course(start.r, offset.r, end.r, t);
    if (mask & ChannelMask::G) current.g = Course(start.g, offset.g, end.g, t);
    if (mask & ChannelMask::B) current.b = Course(start.b, offset.b, end.b, t);
    if (mask & ChannelMask::A) current.a = Course(start.a, offset.a, end.a, t);
    return current;
}

// Return a colour from channels given as 0-255 (divided by 255, not clamped).
constexpr engine::Color ColorFromBytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// Read and write the position or rotation of the space (kSpaceSelf local, else world).
inline engine::Vector3 GetPosition(ActionTarget& target, int space) {
    return space == kSpaceSelf ? target.GetLocalPosition() : target.GetPosition();
}
inline void SetPosition(ActionTarget& target, int space, engine::Vector3 value) {
    if (space == kSpaceSelf) {
        target.SetLocalPosition(value);
    } else {
        target.SetPosition(value);
    }
}
inline engine::Vector3 GetRotation(ActionTarget& target, int space) {
    return space == kSpaceSelf ? target.GetLocalRotation() : target.GetRotation();
}
inline void SetRotation(ActionTarget& target, int space, engine::Vector3 value) {
    if (space == kSpaceSelf) {
        target.SetLocalRotation(value);
    } else {
        target.SetRotation(value);
    }
}

}  // namespace orvo
