/*
 * Provides the checked component access and the 2D operations that need square roots, angles or
 * clamping. Lengths are compared squared where possible, and near-zero lengths are handled before
 * dividing. SmoothDamp borrows the 3D version.
 */
#include "engine/math/Vector2.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {

float Vector2::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw IndexOutOfRangeException("Vector2 index " + std::to_string(index) +
                                           " is not 0 or 1");
    }
}

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw IndexOutOfRangeException("Vector2 index " + std::to_string(index) +
                                           " is not 0 or 1");
    }
}

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 to = target - current;
    const float sqDist = to.sqrMagnitude();
    // A zero distance would divide by zero below. The sign test is needed because squaring hides
    // it: a step of -5 would otherwise snap to a target 5 away instead of moving away from it.
    if (sqDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

// The normal must be unit length. Direction (1, -1) with normal (0, 1) gives factor 2 and the
// result (1, 1).
Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product is positive when to lies counter-clockwise of from: (1, 0) to (0, 1)
    // gives 1.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    // The root is taken only for vectors that are too long: (3, 4) with limit 2 becomes (1.2,
    // 1.6).
    if (sqrMag > maxLength * maxLength) {
        const float mag = std::sqrt(sqrMag);
        return {vector.x / mag * maxLength, vector.y / mag * maxLength};
    }
    return vector;
}

// currentVelocity is both read and updated, so callers must keep it between calls.
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    Vector3 velocity(currentVelocity.x, currentVelocity.y, 0.0f);
    const Vector3 result = Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity,
                                               smoothTime, maxSpeed, deltaTime);
    currentVelocity = Vector2(velocity.x, velocity.y);
    return Vector2(result.x, result.y);
}

}  // namespace engine
