#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace engine {

// Expect each component of a vector within tolerance of the expected one.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine
