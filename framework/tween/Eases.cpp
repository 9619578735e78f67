/*
 * Turns linear progress t into eased progress; each ease uses only t and its stored parameter, so
 * calls may come in any order. The in-out eases other than sine treat each half of t as its own
 * curve at half height, and the halves meet at 0.5. Back and elastic curves can leave 0..1 on the
 * way, so users of the result must accept values outside that range.
 */
#include "framework/tween/Eases.h"

#include <cmath>

namespace orvo {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// The comparison is exact: progress just short of an end, such as 0.9999, still goes through the
// ease's formula.
bool IsEnd(float t) {
    return t == 0.0f || t == 1.0f;
}
}  // namespace

// The pieces meet at height 1 and dip to 0.75, 0.9375 and 0.984375 between; x = 0.5 gives
// 0.765625.
float Bounce(float x) {
    if (x < 0.36363637f) return 7.5625f * x * x;
    if (x < 0.72727275f) {
        const float y = x - 0.54545456f;
        return 7.5625f * y * y + 0.75f;
    }
    if (x < 0.90909094f) {
        const float y = x - 0.8181818f;
        return 7.5625f * y * y + 0.9375f;
    }
    const float y = x - 0.95454544f;
    return 7.5625f * y * y + 0.984375f;
}

float BackInEase::Ease(float t) const {
    const float s = overshoot;
    // With a positive s this is negative while t < s / (s + 1): s = 1 and t = 0.25 give -0.03125.
    return t * t * ((s + 1.0f) * t - s);
}

float BackInOutEase::Ease(float t) const {
    const float s = overshoot;
    float u = 2.0f * t;
    if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) * 0.5f;
    u = 2.0f * t - 2.0f;
    return u * u * ((s + 1.0f) * u + s) * 0.5f + 1.0f;
}

float BackOutEase::Ease(float t) const {
    const float s = overshoot;
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float BounceInEase::Ease(float t) const {
    return IsEnd(t) ? t : 1.0f - Bounce(1.0f - t);
}

float BounceInOutEase::Ease(float t) const {
    if (t < 0.5f) return (1.0f - Bounce(1.0f - 2.0f * t)) * 0.5f;
    return Bounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

float BounceOutEase::Ease(float t) const {
    return IsEnd(t) ? t : Bounce(t);
}

float ElasticEase::Wave(float u) const {
    const float p = period_;
    return std::sin((u - p / 4.0f) * kTwoPi / p);
}

float ElasticInEase::Ease(float t) const {
    if (IsEnd(t)) return t;
    const float u = t - 1.0f;
    return -std::exp2(10.0f * u) * Wave(u);
}

float ElasticInOutEase::Ease(float t) const {
    if (IsEnd(t)) return t;
    // At u = 0 the wave is -1 whatever the period, so both branches approach 0.5 there.
    const float u = 2.0f * t - 1.0f;
    if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * Wave(u);
    return std::exp2(-10.0f * u) * Wave(u) * 0.5f + 1.0f;
}

float ElasticOutEase::Ease(float t) const {
    if (IsEnd(t)) return t;
    return std::exp2(-10.0f * t) * Wave(t) + 1.0f;
}

float ExponentialInEase::Ease(float t) const {
    // The formula alone would give 2^-10, about 0.001, at t = 0, so the start is forced to 0.
    return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}

float ExponentialInOutEase::Ease(float t) const {
    if (IsEnd(t)) return t;
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * std::exp2(10.0f * (u - 1.0f));
    return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
}

float ExponentialOutEase::Ease(float t) const {
    return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

float RateInEase::Ease(float t) const {
    return std::pow(t, rate);
}

float RateInOutEase::Ease(float t) const {
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * std::pow(u, rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

float RateOutEase::Ease(float t) const {
    // With rate 2, inverseRate is 0.5 and t = 0.25 gives 0.5.
    return std::pow(t, inverseRate);
}

float SineInEase::Ease(float t) const {
    return 1.0f - std::cos(t * kHalfPi);
}

float SineInOutEase::Ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float SineOutEase::Ease(float t) const {
    return std::sin(t * kHalfPi);
}

}  // namespace orvo
