#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"

namespace engine {

// A curve loaded by resource path from a "curve" file (text form: AnimationCurve::Parse).
class AnimationCurveAsset : public Object {
  public:
    AnimationCurveAsset(std::string name, AnimationCurve curve_)
        : Object(std::move(name)), curve(std::move(curve_)) {}

    // Let Resources load "curve" files.
    static void RegisterLoaders();

    AnimationCurve curve;
};

}  // namespace engine
