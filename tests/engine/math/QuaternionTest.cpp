/*
 * Checks rotations mostly by turning known unit vectors and comparing where they land, within a
 * small tolerance. Equality compares the dot product of two quaternions, so it also sees their
 * sign: q and -q turn vectors alike but are not equal. The interpolation tests depend on this,
 * because their results must have the expected sign as well as the right angle.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

TEST(QuaternionTest, EulerTurnsAboutZThenXThenY) {
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    // In a product the rightmost factor acts first, so this turns about z by 10, then x by 20,
    // then y by 30 degrees.
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up) *
                                Quaternion::AngleAxis(20, Vector3::right) *
                                Quaternion::AngleAxis(10, Vector3::forward);
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
    // z first: turning right about z gives up, then y does not move it.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right, Vector3::up);
}

TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles are worked out from the quaternion, not remembered. An x of 100 comes back as 80 with
    // y and z turned by 180, which is the same rotation, and -10 comes back as 350.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{45, 190, 300}, {45, 190, 300}}, {{100, 0, 0}, {80, 180, 180}},
        {{0, 360, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // 360 and 0 are the same angle; rounding may give either side of the wrap.
            const float diff = std::fmod(std::fabs(e[i] - c.out[i]), 360.0f);
            EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f)
                << c.in.x << "," << c.in.y << "," << c.in.z << " axis " << i << " gave " << e[i];
            // The range is half open: 360 itself must come back as 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Gimbal lock still describes the same rotation.
    const Quaternion locked = Quaternion::Euler(90, 30, 20);
    EXPECT_TRUE(Quaternion::Euler(locked.eulerAngles()) == locked);
}

TEST(QuaternionTest, AxisAndDirectionConstructors) {
    // The axis may have any length except zero; a zero axis gives no rotation.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up * 5) * Vector3::forward, Vector3::right);
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::zero) == Quaternion::identity);
    ExpectNear(Quaternion::LookRotation(Vector3::right) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::LookRotation(Vector3::right) * Vector3::up, Vector3::up);
    ExpectNear(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up,
               Vector3::right);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
    // Looking straight up is parallel to the default up vector, which therefore cannot fix the
    // roll, so just the forward direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::up) * Vector3::right,
               Vector3::up);
    // Opposite vectors have a zero cross product and give no axis of their own, yet the result
    // must still be a half turn.
    ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right,
               Vector3::left);
    ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3::up * 3) * Vector3::up, Vector3::up);

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3::forward).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::forward);
}

TEST(QuaternionTest, InverseUndoesAndEqualityUsesTheDot) {
    const Quaternion q = Quaternion::Euler(15, 70, -40);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_FALSE(q == negated);  // the same rotation, but the dot is -1
    // Angle ignores the sign that equality sees, so it finds no turn between the two.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_TRUE(Quaternion() == Quaternion::identity);
}

TEST(QuaternionTest, InterpolationsTakeTheShortWayAndClamp) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b with its signs flipped. Blending towards it unflipped would go the
    // long way, 270 degrees, and end up at -135 instead of 45 halfway.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    const Quaternion mid = Quaternion::Euler(0, 45, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == mid);
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == mid);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 2.0f) == Quaternion::Euler(0, 180, 0));
    // The plain average of these two has a length of about 0.92, so Lerp has to normalise its
    // result to equal mid.
    EXPECT_TRUE(Quaternion::Lerp(a, b, 0.5f) == mid);
    EXPECT_TRUE(Quaternion::Lerp(a, negB, 0.5f) == mid);
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1.0f) == a);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
    // The step of 200 degrees exceeds the 90 between them, so the turn stops at b.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200) == b);
}

}  // namespace
}  // namespace engine
