/*
 * Declares a stateless set of static functions that each return a new action, held by shared
 * pointer so that the caller, a composite and the action manager can share it. The caller picks
 * the variant by name and argument types, then gives the action to the manager together with a
 * target. Nothing here knows the target, so the same call serves any object.
 */
#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Builds the transform and property actions for common cases: one axis, one colour channel, two
// axes, colours as ints 0-255 (divided by 255). Every function ends with the duration in seconds.
// By-functions write the components given as non-zero only; to-functions on one axis, a pair or
// a colour triple write exactly those (masks 1/2/4, 3 and 7); every rotate-to turns the shorter
// way. Space 1 is local, every other value world.
class ActionFactory {
  public:
    using Action = std::shared_ptr<IntervalAction>;

    // In the colour pairs the argument type sets the scale: ColorByR(1.0f, 2.0f) adds a full 1,
    // ColorByR(1, 2.0f) only 1/255. Mixed int and float components, or double literals such as
    // 0.5, are ambiguous and do not compile, so write the f suffix.
    static Action ColorBy(float r, float g, float b, float a, float duration);
    static Action ColorBy(int r, int g, int b, int a, float duration);
    static Action ColorByR(float r, float duration);
    static Action ColorByR(int r, float duration);
    static Action ColorByG(float g, float duration);
    static Action ColorByG(int g, float duration);
    static Action ColorByB(float b, float duration);
    static Action ColorByB(int b, float duration);
    static Action ColorByA(float a, float duration);
    static Action ColorByA(int a, float duration);
    static Action ColorByRGB(float r, float g, float b, float duration);
    static Action ColorByRGB(int r, int g, int b, float duration);

    // The mask is the first argument with float colours.
    static Action ColorTo(int channelMask, float r, float g, float b, float a, float duration);
    // The mask follows the four colours with int colours, so check the order when changing a call
    // from one form to the other.
    static Action ColorTo(int r, int g, int b, int a, int channelMask, float duration);
    static Action ColorToR(float r, float duration);
    static Action ColorToR(int r, float duration);
    static Action ColorToG(float g, float duration);
    static Action ColorToG(int g, float duration);
    static Action ColorToB(float b, float duration);
    static Action ColorToB(int b, float duration);
    static Action ColorToA(float a, float duration);
    static Action ColorToA(int a, float duration);
    // Leaves alpha as it is; use the general form with a mask to change it as well.
    static Action ColorToRGB(float r, float g, float b, float duration);
    static Action ColorToRGB(int r, int g, int b, float duration);

    // The offset is measured along the axes of the given space.
    static Action MoveBy(int space, engine::Vector3 offset, float duration);
    static Action MoveBy(int space, float x, float y, float z, float duration);
    static Action MoveByX(int space, float x, float duration);
    static Action MoveByY(int space, float y, float duration);
    static Action MoveByZ(int space, float z, float duration);
    static Action MoveByXY(int space, float x, float y, float duration);

    // Components of destination outside axisMask are not written, so their values do not matter.
    static Action MoveTo(int space, int axisMask, engine::Vector3 destination, float duration);
    static Action MoveTo(int space, int axisMask, float x, float y, float z, float duration);
    static Action MoveToX(int space, float x, float duration);
    static Action MoveToY(int space, float y, float duration);
    static Action MoveToZ(int space, float z, float duration);
    static Action MoveToXY(int space, float x, float y, float duration);

    // Angles are in degrees in all rotate functions.
    static Action RotateBy(int space, engine::Vector3 offset, float duration);
    static Action RotateBy(int space, float x, float y, float z, float duration);
    static Action RotateByX(int space, float degrees, float duration);
    static Action RotateByY(int space, float degrees, float duration);
    static Action RotateByZ(int space, float degrees, float duration);

    // For a turn in a chosen direction, build a RotateToAction directly; this function has no
    // parameter for it.
    static Action RotateTo(int space, int axisMask, engine::Vector3 destination, float duration);
    static Action RotateTo(int space, int axisMask, float x, float y, float z, float duration);
    static Action RotateToX(int space, float degrees, float duration);
    static Action RotateToY(int space, float degrees, float duration);
    static Action RotateToZ(int space, float degrees, float duration);

    // Neither scale group takes a space, so the first argument is already the value or the mask.
    static Action ScaleBy(engine::Vector3 offset, float duration);
    static Action ScaleBy(float x, float y, float z, float duration);
    static Action ScaleByX(float x, float duration);
    static Action ScaleByY(float y, float duration);
    static Action ScaleByZ(float z, float duration);
    static Action ScaleByXY(float x, float y, float duration);

    // Here a component of 0 inside the mask is a real destination and shrinks that axis to
    // nothing.
    static Action ScaleTo(int axisMask, engine::Vector3 destination, float duration);
    static Action ScaleTo(int axisMask, float x, float y, float z, float duration);
    static Action ScaleToX(float x, float duration);
    static Action ScaleToY(float y, float duration);
    static Action ScaleToZ(float z, float duration);
    static Action ScaleToXY(float x, float y, float duration);
};

}  // namespace orvo
