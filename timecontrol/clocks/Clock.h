#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "timecontrol/clocks/TimeScaleKind.h"

namespace timecontrol {

class GlobalClock;

// A time scale with its own delta, fixed delta and accumulated time, computed once per frame
// from the engine's unscaled delta (never its scaled one). A clock may follow a parent global
// clock, combining its local scale with the parent's; a paused clock has scale 0.
class Clock : public engine::MonoBehaviour {
  public:
    ~Clock() override;

    // Scales.
    float GetTimeScale() const noexcept { return timeScale_; }
    // Store the computed scale; the next ComputeTimeScale overwrites it.
    void SetTimeScale(float timeScale) noexcept { timeScale_ = timeScale; }
    float GetLocalTimeScale() const noexcept { return localTimeScale_; }
    // Set the local scale; a running lerp keeps running and overwrites it at its next step.
    void SetLocalTimeScale(float localTimeScale) noexcept { localTimeScale_ = localTimeScale; }
    TimeScaleKind GetTimeScaleKind() const;
    // Recompute the scale from pause, local scale and the parent's stored scale.
    virtual void ComputeTimeScale();
    // Move the local scale to target: at once for duration 0, otherwise over duration seconds
    // of this clock's unscaled time (with steady, duration is per unit of scale change).
    // A negative duration raises ArgumentException.
    void LerpTimeScale(float target, float duration, bool steady = false);
    bool IsLerping() const noexcept { return lerpActive_; }

    // Times.
    float GetTime() const noexcept { return time_; }
    void SetTime(float time) noexcept { time_ = time; }
    float GetUnscaledTime() const noexcept { return unscaledTime_; }
    void SetUnscaledTime(float time) noexcept { unscaledTime_ = time; }
    float GetDeltaTime() const noexcept { return deltaTime_; }
    void SetDeltaTime(float deltaTime) noexcept { deltaTime_ = deltaTime; }
    float GetFixedDeltaTime() const noexcept { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float fixedDeltaTime) noexcept { fixedDeltaTime_ = fixedDeltaTime; }
    float GetStartTime() const noexcept { return startTime_; }
    void SetStartTime(float startTime) noexcept { startTime_ = startTime; }

    // Settings.
    bool GetPaused() const noexcept { return paused_; }
    void SetPaused(bool paused) noexcept { paused_ = paused; }
    ClockBlend GetBlendMode() const noexcept { return blend_; }
    void SetBlendMode(ClockBlend blend) noexcept { blend_ = blend; }
    // The key of the parent global clock, looked up at start and re-enable; empty: no parent.
    const std::string& GetParentKey() const noexcept { return parentKey_; }
    void SetParentKey(std::string key) { parentKey_ = std::move(key); }

    // Parent.
    // Return the parent, or null when there is none or it was destroyed.
    GlobalClock* GetParent() const;
    // Follow parent (null: none). The clock itself raises TimeControlException, after leaving
    // the old parent.
    void SetParent(GlobalClock* parent);

    // Engine messages.
    void OnEnable() override;
    void Start() override;
    void Update() override;

  protected:
    Clock() = default;
    // Look the parent up by key, renew the start time and compute the scale.
    virtual void OnStartOrReEnable();

  private:
    bool enabledOnce_ = false;
    bool lerpActive_ = false;
    float lerpStartTime_ = 0.0f;
    float lerpEndTime_ = 0.0f;
    float lerpFrom_ = 0.0f;
    float lerpTo_ = 0.0f;
    float localTimeScale_ = 1.0f;
    float timeScale_ = 0.0f;
    float time_ = 0.0f;
    float unscaledTime_ = 0.0f;
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.0f;
    float startTime_ = 0.0f;
    bool paused_ = false;
    std::string parentKey_;
    engine::Handle<GlobalClock> parent_;
    ClockBlend blend_ = ClockBlend::Multiplicative;
};

}  // namespace timecontrol
