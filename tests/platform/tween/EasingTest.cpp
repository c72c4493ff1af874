/*
 * Checks the easing curves as plain functions of time from 0 to 1, with no engine running. Rules
 * that hold for whole groups of curves, such as fixed ends, a midpoint at half and Out mirroring
 * In, are tested by looping over enum values. Exact shapes are pinned by a table of names, times
 * and results. The table goes through the name lookup first, so parsing and formula are tested
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/tween/Easing.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// The loops below see just what is listed here, so a curve left out goes untested without any
// failure.
constexpr Ease kAll[] = {
    Ease::Linear,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, so a finished tween lands on its target and not a
        // rounding error beside it. Times outside 0 to 1 clamp to the same ends.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Close to the ends the curves are close to the end values (no jump).
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.02f);
        // The circle curve sets the tolerance: 1e-4 before its end InCirc is still sqrt(2e-4),
        // about 0.014, short of 1.
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(Easing, InOutCurvesPassTheMiddleAtHalfTime) {
    for (Ease e : kAll) {
        const int i = static_cast<int>(e);
        // Linear is 0 and the families follow in threes as In, Out, InOut. InOutQuad is 3, and (3
        // - 1) % 3 is 2.
        if (i == 0 || (i - 1) % 3 != 2) continue;  // the InOut member of each family
        SCOPED_TRACE(i);
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-4f);
    }
}

TEST(Easing, OutIsTheMirrorOfIn) {
    for (int family = 0; family < 10; ++family) {
        // Depends on the same numbering: family 1 gives 4 and 5, InCubic and OutCubic.
        const Ease in = static_cast<Ease>(1 + family * 3);
        const Ease out = static_cast<Ease>(2 + family * 3);
        SCOPED_TRACE(family);
        for (float t : {0.1f, 0.3f, 0.62f, 0.9f}) EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-4f);
    }
}

struct EaseCase {
    const char* ease;  ///< as scene data names it
    float t;
    float expected;
};

// Must stay in the namespace of EaseCase, where gtest finds it by argument-dependent lookup.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.ease << " at " << c.t; }

class EasingValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingValues, MatchTheStandardCurves) {
    const EaseCase c = GetParam();
    Ease ease = Ease::Linear;
    // Stops here on an unknown name, since the value check would otherwise run against Linear.
    ASSERT_TRUE(engine::EaseFromName(c.ease, ease)) << c.ease;
    EXPECT_NEAR(EaseValue(ease, c.t), c.expected, 1e-4f);
}

// Two of the values by hand: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and OutExpo at 0.1 is 1 -
// 2^-1 = 0.5.
INSTANTIATE_TEST_SUITE_P(Curves, EasingValues,
                         ::testing::Values(EaseCase{"Linear", 0.25f, 0.25f},
                                           EaseCase{"InQuad", 0.5f, 0.25f},
                                           EaseCase{"OutQuad", 0.5f, 0.75f},
                                           EaseCase{"InCubic", 0.5f, 0.125f},
                                           EaseCase{"InOutCubic", 0.25f, 0.0625f},
                                           EaseCase{"InQuart", 0.5f, 0.0625f},
                                           EaseCase{"InQuint", 0.5f, 0.03125f},
                                           EaseCase{"OutSine", 1.0f / 3.0f, 0.5f},
                                           EaseCase{"OutExpo", 0.1f, 0.5f},
                                           EaseCase{"InExpo", 0.9f, 0.5f},
                                           EaseCase{"OutCirc", 0.4f, 0.8f},
                                           EaseCase{"InBack", 0.5f, -0.0876975f},
                                           EaseCase{"OutBounce", 0.5f, 0.765625f},
                                           EaseCase{"OutElastic", 0.075f, 1.0f}));

TEST(Easing, BackAndElasticOvershoot) {
    // Results must not be clamped to 0..1: InBack at 0.2 is about -0.046, and OutElastic at 0.1 is
    // 1.25.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Easing, NamesFromSceneData) {
    Ease e = Ease::Linear;
    // Both spellings are accepted, with the "ease" prefix and without it.
    EXPECT_TRUE(engine::EaseFromName("easeOutExpo", e));
    EXPECT_EQ(e, Ease::OutExpo);
    EXPECT_TRUE(engine::EaseFromName("InOutSine", e));
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_TRUE(engine::EaseFromName("linear", e));
    EXPECT_EQ(e, Ease::Linear);
    EXPECT_FALSE(engine::EaseFromName("wobble", e));
    EXPECT_EQ(e, Ease::Linear);
}
