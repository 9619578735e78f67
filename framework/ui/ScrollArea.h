#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/util/Event.h"

namespace engine {
class Gesture;
class RectTransform;
class ScreenTransformGesture;
}  // namespace engine

namespace orvo {

class ScrollArea;

// Called with the area and the code of the edge a glide bounced off.
using ScrollEdgeHandler = std::function<void(ScrollArea&, int)>;

// Lets one finger drag its panel inside a scroll zone. Past the zone's limits the panel moves on
// only against a resistance, up to outOfBoundsZone; after release it glides with decaying speed
// and bounces back when the glide carries it over a limit. Positions are the panel's local
// position; the pointer is the touch's world position through the host's screen camera.
class ScrollArea : public engine::MonoBehaviour {
  public:
    // Edge codes of EdgeReached.
    static constexpr int LowerVertical = 0;
    static constexpr int LowerHorizontal = 1;
    static constexpr int UpperVertical = 2;
    static constexpr int UpperHorizontal = 3;
    // Bits of axes.
    static constexpr std::uint8_t Horizontal = 1;
    static constexpr std::uint8_t Vertical = 2;

    // Take the gesture (translation only) and the RectTransform, and stretch the panel over its
    // parent. Either missing raises NullReferenceException.
    void Awake() override;
    // Follow the gesture's states.
    void Start() override;
    // Run the glide and the bounces.
    void Update() override;

    float ResistancePower() const noexcept { return resistancePower_; }
    // Store the power clamped to 1..10.
    void SetResistancePower(float power);
    // Return the size of the panel's rectangle.
    engine::Vector2 ViewSize() const;

    std::uint8_t axes = Horizontal | Vertical;
    // Seconds the glide lasts after release; 0 or less: no glide.
    float inertiaTime = 0.5f;
    // Seconds an edge bounce takes.
    float bounceDuration = 0.5f;
    // How far past a limit the panel may be seen.
    float outOfBoundsZone = 0.0f;
    // The extent the panel may scroll over; its position shifts the limits.
    engine::Rect scrollZone{};

    // Raised when a glide starts a bounce; handlers run guarded, so the glide goes on.
    engine::Event<ScrollArea&, int> EdgeReached;

  private:
    enum Axis { X = 0, Y = 1 };

    void OnGestureStateChanged(engine::Gesture& gesture);
    engine::Vector2 CurrentPointer() const;
    bool IsOn(Axis axis) const noexcept;
    float UpperLimit(Axis axis) const;
    float LowerLimit(Axis axis) const;
    // Return 1 when the panel is past the axis's upper limit, -1 past its lower one, else 0;
    // limit is set to the limit crossed.
    float CrossedLimit(Axis axis, float& limit) const;
    void ApplyDragResistance();
    void Resist(Axis axis, float limit, float sign);
    void GlideAxis(Axis axis);
    void BeginBounce(Axis axis, float limit, float sign);
    void PlacePanel();

    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::ScreenTransformGesture> gesture;
    float resistancePower_ = 3.0f;
    engine::Vector2 basePosition;
    engine::Vector2 offset;
    engine::Vector2 velocity;
    engine::Vector2 previousPointer;
    bool gliding = false;
    float glideTime = 0.0f;
    engine::Vector2 bounceTime;
    engine::Vector2 startPointer;
    engine::Vector2 pointer;
};

}  // namespace orvo
