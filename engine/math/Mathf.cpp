/*
 * Implements the longer scalar helpers: angle steps, damped motion and integer rounding. The angle
 * functions wrap a difference into 0..360 with Repeat and take 360 off anything above 180, which
 * picks the short way round. No state is kept here, so a caller of SmoothDamp must hand the same
 * velocity variable back on each call.
 */
#include "engine/math/Mathf.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aiming at current + delta instead of target keeps the short way: from 350 to 10 by 5 heads
    // for 370 and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power -x, the decay over this step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; target is then moved to match the shortened
    // distance.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once output has reached or passed the real target, from either side: going from 0 to
    // 10, an output of 10.2 snaps to 10.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // The arrival velocity is (output - originalTo) / deltaTime, which is 0 for every
        // deltaTime but 0, where it would be NaN and poison every later call.
        currentVelocity = 0.0f;
    }
    return output;
}

int Mathf::Abs(int value) {
    if (value == std::numeric_limits<int>::min()) {
        throw OverflowException("Mathf::Abs: " + std::to_string(value) + " has no positive value");
    }
    return value < 0 ? -value : value;
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    // A tie rounds to the even neighbour: halve, round, double.
    if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
    return std::round(f);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value < 0) return 0;
    auto v = static_cast<std::uint32_t>(value);
    // Subtracting first lets exact powers map to themselves: 8 becomes 7, then 8 again. The shifts
    // copy the highest set bit into every lower one, so 5 goes 4, 7, 8. Zero wraps to all ones and
    // back to 0.
    v -= 1u;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1u);
}

}  // namespace engine
