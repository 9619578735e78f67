#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/gesture/Gesture.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a transform gesture follows, as flags.
enum class TransformTypes : std::uint8_t { None = 0, Translation = 1, Scaling = 2, All = 3 };

// Base of the drag-and-pinch gestures: it begins once its pointers moved (or spread) more than
// kThresholdPixels from where they were pressed, then reports each frame's change: Began (with
// the first change, which Changed reports as well), Changed, and Finished when the last pointer
// lifts or the gesture is cancelled. The deltas describe the latest change.
class TransformGestureBase : public Gesture {
  public:
    // Less movement than this is a finger's shake, not a drag.
    static constexpr float kThresholdPixels = 4.0f;
    // Pointers closer together than this give no scale: it would be noise or a division by 0.
    static constexpr float kMinSpreadPixels = 1.0f;

    Event<TransformGestureBase&> Began;
    Event<TransformGestureBase&> Changed;
    Event<TransformGestureBase&> Finished;

    TransformTypes transformTypes() const noexcept { return types_; }
    void SetTransformTypes(TransformTypes types) noexcept { types_ = types; }

    // Return the latest change of position (0 when translation is off).
    Vector3 GetPositionDelta() const noexcept { return positionDelta_; }
    // Return the latest change of the pointers' spread as a factor (1 when scaling is off or
    // with fewer than two pointers).
    float GetScaleDelta() const noexcept { return scaleDelta_; }

  protected:
    // Turn a move of the pointers' centre in pixels into the gesture's position delta.
    virtual Vector3 PositionDeltaOf(Vector2 previousCentre, Vector2 centre) const = 0;

    void OnPointersPressed(std::span<const GesturePointer> pressed) override;
    void OnPointersUpdated(std::span<const GesturePointer> moved) override;
    void OnPointersReleased(std::span<const GesturePointer> released) override;
    void OnStateEntered(GestureState state) override;
    void OnReset() override;

  private:
    bool Follows(TransformTypes type) const noexcept;
    Vector2& ReportedOf(const GesturePointer& pointer);

    TransformTypes types_ = TransformTypes::All;
    // Where each pointer was at the last report (its press while not yet begun).
    std::vector<std::pair<int, Vector2>> reported_;
    Vector3 positionDelta_;
    float scaleDelta_ = 1.0f;
};

}  // namespace engine
