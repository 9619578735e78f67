#pragma once

#include <string>
#include <utility>

#include "engine/anim/AnimationCurve.h"

namespace orvo {

// A curve with a name, one entry of the ease curve library.
class NamedCurve {
  public:
    // A straight line from (0, 0) to (1, 1).
    NamedCurve() : NamedCurve(std::string()) {}
    explicit NamedCurve(std::string name)
        : NamedCurve(std::move(name), engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}
    NamedCurve(std::string name, engine::AnimationCurve curve)
        : name(std::move(name)), curve_(std::move(curve)) {}

    // Return the curve.
    const engine::AnimationCurve& Curve() const { return curve_; }
    // Replace the curve.
    void SetCurve(engine::AnimationCurve curve) { curve_ = std::move(curve); }

    std::string name;

  private:
    engine::AnimationCurve curve_;
};

}  // namespace orvo
