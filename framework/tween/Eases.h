#pragma once

#include <memory>

#include "framework/tween/EaseAction.h"

namespace orvo {

// The easing curves: back (overshoot s), bounce, elastic (period p), exponential, rate (power r)
// and sine, each as in, in-out and out; CurveEase follows a given curve. Every constructor takes
// the inner action first. The functions are public so that a curve can be read without an action.

// Return the bounce curve at x: four parabolas of falling height.
float Bounce(float x);

class BackInEase : public EaseAction {
  public:
    BackInEase(std::shared_ptr<TimedAction> inner, float overshoot)
        : EaseAction(std::move(inner)), overshoot(overshoot) {}
    float Ease(float t) const override;
    float overshoot;
};

class BackInOutEase : public EaseAction {
  public:
    BackInOutEase(std::shared_ptr<TimedAction> inner, float overshoot)
        : EaseAction(std::move(inner)), overshoot(overshoot) {}
    float Ease(float t) const override;
    float overshoot;
};

class BackOutEase : public EaseAction {
  public:
    BackOutEase(std::shared_ptr<TimedAction> inner, float overshoot)
        : EaseAction(std::move(inner)), overshoot(overshoot) {}
    float Ease(float t) const override;
    float overshoot;
};

class BounceInEase : public EaseAction {
  public:
    explicit BounceInEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class BounceInOutEase : public EaseAction {
  public:
    explicit BounceInOutEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class BounceOutEase : public EaseAction {
  public:
    explicit BounceOutEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

// The period used when an elastic ease is given a period of 0 (which would divide by 0): the
// float one step above the float nearest 0.45.
inline constexpr float kDefaultElasticPeriod = 0.45000002f;

// The elastic eases share the period rule: a period of exactly 0 becomes kDefaultElasticPeriod
// at construction; any other value, negative ones included, is used as given.
class ElasticEase : public EaseAction {
  public:
    // Return the period the ease uses.
    float Period() const { return period_; }

  protected:
    ElasticEase(std::shared_ptr<TimedAction> inner, float period)
        : EaseAction(std::move(inner)), period_(period == 0.0f ? kDefaultElasticPeriod : period) {}
    // Return sin((u - p/4) * 2pi / p).
    float Wave(float u) const;

  private:
    float period_;
};

class ElasticInEase : public ElasticEase {
  public:
    ElasticInEase(std::shared_ptr<TimedAction> inner, float period)
        : ElasticEase(std::move(inner), period) {}
    float Ease(float t) const override;
};

class ElasticInOutEase : public ElasticEase {
  public:
    ElasticInOutEase(std::shared_ptr<TimedAction> inner, float period)
        : ElasticEase(std::move(inner), period) {}
    float Ease(float t) const override;
};

class ElasticOutEase : public ElasticEase {
  public:
    ElasticOutEase(std::shared_ptr<TimedAction> inner, float period)
        : ElasticEase(std::move(inner), period) {}
    float Ease(float t) const override;
};

class ExponentialInEase : public EaseAction {
  public:
    explicit ExponentialInEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class ExponentialInOutEase : public EaseAction {
  public:
    explicit ExponentialInOutEase(std::shared_ptr<TimedAction> inner)
        : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class ExponentialOutEase : public EaseAction {
  public:
    explicit ExponentialOutEase(std::shared_ptr<TimedAction> inner)
        : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class RateInEase : public EaseAction {
  public:
    RateInEase(std::shared_ptr<TimedAction> inner, float rate)
        : EaseAction(std::move(inner)), rate(rate) {}
    float Ease(float t) const override;
    float rate;
};

class RateInOutEase : public EaseAction {
  public:
    RateInOutEase(std::shared_ptr<TimedAction> inner, float rate)
        : EaseAction(std::move(inner)), rate(rate) {}
    float Ease(float t) const override;
    float rate;
};

class RateOutEase : public EaseAction {
  public:
    // The rate is kept as its inverse: the curve is t ^ (1 / rate).
    RateOutEase(std::shared_ptr<TimedAction> inner, float rate)
        : EaseAction(std::move(inner)), inverseRate(1.0f / rate) {}
    float Ease(float t) const override;
    float inverseRate;
};

class SineInEase : public EaseAction {
  public:
    explicit SineInEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class SineInOutEase : public EaseAction {
  public:
    explicit SineInOutEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

class SineOutEase : public EaseAction {
  public:
    explicit SineOutEase(std::shared_ptr<TimedAction> inner) : EaseAction(std::move(inner)) {}
    float Ease(float t) const override;
};

}  // namespace orvo
