/*
 * Turns short calls into newly made interval actions. Calls narrow down in steps: an int colour is
 * scaled by Byte and passed to the float overload, a one-axis or one-channel call fills the other
 * components with zeros, and a few general functions at the end of each path construct the action.
 * By-functions pass no mask, so a zero marks an untouched component; to-functions pass a mask, so
 * a zero can be a real destination.
 */
#include "framework/tween/ActionFactory.h"

#include "framework/tween/ColorToAction.h"
#include "framework/tween/MoveToAction.h"
#include "framework/tween/RotateToAction.h"
#include "framework/tween/ScaleToAction.h"

namespace orvo {

namespace {
// Maps 255 to 1 and 51 to 0.2. Nothing is clamped, so a by-function can take a negative int: -51
// gives -0.2.
float Byte(int value) {
    return static_cast<float>(value) / 255.0f;
}
// Members call this as orvo::ColorTo, because a plain ColorTo inside a member finds the class's
// own overloads and hides this one.
ActionFactory::Action ColorTo(int mask, engine::Color destination, float duration) {
    return std::make_shared<ColorToAction>(mask, destination, duration);
}
// The one place that picks the turning direction for every rotate-to below; it is also called with
// orvo:: in front.
ActionFactory::Action RotateTo(int space, int mask, engine::Vector3 destination, float duration) {
    return std::make_shared<RotateToAction>(RotationDirection::Shortest, space, mask, destination,
                                            duration);
}
}  // namespace

using Action = ActionFactory::Action;

Action ActionFactory::ColorBy(float r, float g, float b, float a, float duration) {
    return std::make_shared<ColorByAction>(engine::Color{r, g, b, a}, duration);
}
// Byte returns float, so this call selects the float overload and does not recurse.
Action ActionFactory::ColorBy(int r, int g, int b, int a, float duration) {
    return ColorBy(Byte(r), Byte(g), Byte(b), Byte(a), duration);
}
Action ActionFactory::ColorByR(float r, float duration) {
    return ColorBy(r, 0.0f, 0.0f, 0.0f, duration);
}
// ColorByR(51, 2.0f) becomes ColorByR(0.2f, 2.0f) and then ColorBy(0.2f, 0, 0, 0, 2.0f).
Action ActionFactory::ColorByR(int r, float duration) {
    return ColorByR(Byte(r), duration);
}
Action ActionFactory::ColorByG(float g, float duration) {
    return ColorBy(0.0f, g, 0.0f, 0.0f, duration);
}
Action ActionFactory::ColorByG(int g, float duration) {
    return ColorByG(Byte(g), duration);
}
Action ActionFactory::ColorByB(float b, float duration) {
    return ColorBy(0.0f, 0.0f, b, 0.0f, duration);
}
Action ActionFactory::ColorByB(int b, float duration) {
    return ColorByB(Byte(b), duration);
}
// Changes opacity alone: the three zero offsets leave the colour channels unwritten.
Action ActionFactory::ColorByA(float a, float duration) {
    return ColorBy(0.0f, 0.0f, 0.0f, a, duration);
}
Action ActionFactory::ColorByA(int a, float duration) {
    return ColorByA(Byte(a), duration);
}
// The fixed alpha offset of 0 keeps the target's alpha out of the change.
Action ActionFactory::ColorByRGB(float r, float g, float b, float duration) {
    return ColorBy(r, g, b, 0.0f, duration);
}
Action ActionFactory::ColorByRGB(int r, int g, int b, float duration) {
    return ColorByRGB(Byte(r), Byte(g), Byte(b), duration);
}

// The mask comes first here but fifth in the int overload below.
Action ActionFactory::ColorTo(int channelMask, float r, float g, float b, float a, float duration) {
    return orvo::ColorTo(channelMask, {r, g, b, a}, duration);
}
// Five ints always select this order, even when the caller meant the mask to come first:
// ColorTo(7, 1, 0, 0, 1, 2.0f) is read as r 7 and mask 1.
Action ActionFactory::ColorTo(int r, int g, int b, int a, int channelMask, float duration) {
    return ColorTo(channelMask, Byte(r), Byte(g), Byte(b), Byte(a), duration);
}
// The zeros for the other channels are fillers that the mask keeps from being written.
Action ActionFactory::ColorToR(float r, float duration) {
    return orvo::ColorTo(ChannelMask::R, {r, 0.0f, 0.0f, 0.0f}, duration);
}
// ColorToR(255, 2.0f) ends as mask R with destination {1, 0, 0, 0}.
Action ActionFactory::ColorToR(int r, float duration) {
    return ColorToR(Byte(r), duration);
}
Action ActionFactory::ColorToG(float g, float duration) {
    return orvo::ColorTo(ChannelMask::G, {0.0f, g, 0.0f, 0.0f}, duration);
}
Action ActionFactory::ColorToG(int g, float duration) {
    return ColorToG(Byte(g), duration);
}
Action ActionFactory::ColorToB(float b, float duration) {
    return orvo::ColorTo(ChannelMask::B, {0.0f, 0.0f, b, 0.0f}, duration);
}
Action ActionFactory::ColorToB(int b, float duration) {
    return ColorToB(Byte(b), duration);
}
Action ActionFactory::ColorToA(float a, float duration) {
    return orvo::ColorTo(ChannelMask::A, {0.0f, 0.0f, 0.0f, a}, duration);
}
Action ActionFactory::ColorToA(int a, float duration) {
    return ColorToA(Byte(a), duration);
}
// Alpha is outside the mask, so the 0 passed for it does not make the target transparent.
Action ActionFactory::ColorToRGB(float r, float g, float b, float duration) {
    return orvo::ColorTo(ChannelMask::RGB, {r, g, b, 0.0f}, duration);
}
Action ActionFactory::ColorToRGB(int r, int g, int b, float duration) {
    return ColorToRGB(Byte(r), Byte(g), Byte(b), duration);
}

// Every move-by ends here; space is handed on unchecked, since any int is a valid value.
Action ActionFactory::MoveBy(int space, engine::Vector3 offset, float duration) {
    return std::make_shared<MoveByAction>(space, offset, duration);
}
Action ActionFactory::MoveBy(int space, float x, float y, float z, float duration) {
    return MoveBy(space, {x, y, z}, duration);
}
// Passing 0 for x gives an all-zero offset, which by the class's rule writes no component.
Action ActionFactory::MoveByX(int space, float x, float duration) {
    return MoveBy(space, {x, 0.0f, 0.0f}, duration);
}
Action ActionFactory::MoveByY(int space, float y, float duration) {
    return MoveBy(space, {0.0f, y, 0.0f}, duration);
}
Action ActionFactory::MoveByZ(int space, float z, float duration) {
    return MoveBy(space, {0.0f, 0.0f, z}, duration);
}
Action ActionFactory::MoveByXY(int space, float x, float y, float duration) {
    return MoveBy(space, {x, y, 0.0f}, duration);
}

// The axes come from the mask and not from the values, so moving to coordinate 0 works.
Action ActionFactory::MoveTo(int space, int axisMask, engine::Vector3 destination, float duration) {
    return std::make_shared<MoveToAction>(space, axisMask, destination, duration);
}
Action ActionFactory::MoveTo(int space, int axisMask, float x, float y, float z, float duration) {
    return MoveTo(space, axisMask, {x, y, z}, duration);
}
// MoveToX(1, 0.0f, 2.0f) brings local x to 0 in two seconds and leaves y and z alone, although
// their fillers are 0 too.
Action ActionFactory::MoveToX(int space, float x, float duration) {
    return MoveTo(space, AxisMask::X, {x, 0.0f, 0.0f}, duration);
}
Action ActionFactory::MoveToY(int space, float y, float duration) {
    return MoveTo(space, AxisMask::Y, {0.0f, y, 0.0f}, duration);
}
Action ActionFactory::MoveToZ(int space, float z, float duration) {
    return MoveTo(space, AxisMask::Z, {0.0f, 0.0f, z}, duration);
}
// The pair mask keeps z as it is, which suits flat layouts that use z for depth.
Action ActionFactory::MoveToXY(int space, float x, float y, float duration) {
    return MoveTo(space, AxisMask::XY, {x, y, 0.0f}, duration);
}

// Takes an offset and no RotationDirection, unlike the rotate-to functions.
Action ActionFactory::RotateBy(int space, engine::Vector3 offset, float duration) {
    return std::make_shared<RotateByAction>(space, offset, duration);
}
Action ActionFactory::RotateBy(int space, float x, float y, float z, float duration) {
    return RotateBy(space, {x, y, z}, duration);
}
Action ActionFactory::RotateByX(int space, float degrees, float duration) {
    return RotateBy(space, {degrees, 0.0f, 0.0f}, duration);
}
Action ActionFactory::RotateByY(int space, float degrees, float duration) {
    return RotateBy(space, {0.0f, degrees, 0.0f}, duration);
}
Action ActionFactory::RotateByZ(int space, float degrees, float duration) {
    return RotateBy(space, {0.0f, 0.0f, degrees}, duration);
}

// Goes through the local helper so that the direction is set in one place. The shorter way from
// 350 to 10 degrees is 20 degrees forward, not 340 back.
Action ActionFactory::RotateTo(int space, int axisMask, engine::Vector3 destination,
                               float duration) {
    return orvo::RotateTo(space, axisMask, destination, duration);
}
// Calls the helper directly rather than the Vector3 overload; both paths give the same action.
Action ActionFactory::RotateTo(int space, int axisMask, float x, float y, float z, float duration) {
    return orvo::RotateTo(space, axisMask, {x, y, z}, duration);
}
Action ActionFactory::RotateToX(int space, float degrees, float duration) {
    return orvo::RotateTo(space, AxisMask::X, {degrees, 0.0f, 0.0f}, duration);
}
Action ActionFactory::RotateToY(int space, float degrees, float duration) {
    return orvo::RotateTo(space, AxisMask::Y, {0.0f, degrees, 0.0f}, duration);
}
Action ActionFactory::RotateToZ(int space, float degrees, float duration) {
    return orvo::RotateTo(space, AxisMask::Z, {0.0f, 0.0f, degrees}, duration);
}

// Scale functions have no space argument. As with the other by-functions, 0 and not 1 is the value
// that leaves an axis alone.
Action ActionFactory::ScaleBy(engine::Vector3 offset, float duration) {
    return std::make_shared<ScaleByAction>(offset, duration);
}
Action ActionFactory::ScaleBy(float x, float y, float z, float duration) {
    return ScaleBy({x, y, z}, duration);
}
Action ActionFactory::ScaleByX(float x, float duration) {
    return ScaleBy({x, 0.0f, 0.0f}, duration);
}
Action ActionFactory::ScaleByY(float y, float duration) {
    return ScaleBy({0.0f, y, 0.0f}, duration);
}
Action ActionFactory::ScaleByZ(float z, float duration) {
    return ScaleBy({0.0f, 0.0f, z}, duration);
}
Action ActionFactory::ScaleByXY(float x, float y, float duration) {
    return ScaleBy({x, y, 0.0f}, duration);
}

// Every scale-to ends here, with the mask deciding which components of destination count.
Action ActionFactory::ScaleTo(int axisMask, engine::Vector3 destination, float duration) {
    return std::make_shared<ScaleToAction>(axisMask, destination, duration);
}
Action ActionFactory::ScaleTo(int axisMask, float x, float y, float z, float duration) {
    return ScaleTo(axisMask, {x, y, z}, duration);
}
Action ActionFactory::ScaleToX(float x, float duration) {
    return ScaleTo(AxisMask::X, {x, 0.0f, 0.0f}, duration);
}
Action ActionFactory::ScaleToY(float y, float duration) {
    return ScaleTo(AxisMask::Y, {0.0f, y, 0.0f}, duration);
}
Action ActionFactory::ScaleToZ(float z, float duration) {
    return ScaleTo(AxisMask::Z, {0.0f, 0.0f, z}, duration);
}
// The z given here is a filler; without the mask it would flatten the target to a z scale of 0.
Action ActionFactory::ScaleToXY(float x, float y, float duration) {
    return ScaleTo(AxisMask::XY, {x, y, 0.0f}, duration);
}

}  // namespace orvo
