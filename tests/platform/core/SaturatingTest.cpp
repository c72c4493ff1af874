// Arithmetic on stored integers stops at the 32-bit limits; doubles that come
// from outside (settings, physics) turn into integers without undefined casts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Saturating.h"

using namespace engine;

namespace {

TEST(Saturating, SumsAndDifferencesStopAtTheLimits) {
    EXPECT_EQ(SaturatingAdd(kInt32Max - 500, 1000), kInt32Max);
    EXPECT_EQ(SaturatingAdd(kInt32Min, -1), kInt32Min);
    EXPECT_EQ(SaturatingAdd(kInt32Max, kInt32Min), -1);
    EXPECT_EQ(SaturatingSub(kInt32Min, 1), kInt32Min);
    EXPECT_EQ(SaturatingSub(0, kInt32Min), kInt32Max);
    EXPECT_EQ(SaturatingSub(10, 3), 7);
}

TEST(Saturating, DoublesBecomeIntegersRoundedTowardZeroWithinTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {3e9, kInt32Max}, {-3e9, kInt32Min}, {inf, kInt32Max}, {-inf, kInt32Min},
        {std::nan(""), 0}, {2147483647.0, kInt32Max}, {-2147483648.0, kInt32Min}, {1e300, kInt32Max},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingToInt32(c.value), c.expected) << c.value;
}

}  // namespace
