// How a line climbs: heights and grades along a profile of grade changes eased in
// over vertical curves, where it is level, and its lowest and highest points.

#include <gtest/gtest.h>

#include <ostream>

#include "level/HeightProfile.h"

namespace {

using game::HeightProfile;

// Level to 300 m, 3 % up from 300 (a vertical curve of 2000 × 0.03 = 60 m, 270 to
// 330), level again from 700 (curve 670 to 730), 2 % down from 1000 (980 to 1020):
// 0.9 m up at the end of the first curve, 12 m on top.
HeightProfile Hill() { return HeightProfile({{300.0f, 0.03f}, {700.0f, 0.0f}, {1000.0f, -0.02f}}, 2000.0f); }

struct Point {
    const char* name;
    float at;
    float height;
    float grade;
};

void PrintTo(const Point& p, std::ostream* os) { *os << p.name; }

class AlongTheHill : public ::testing::TestWithParam<Point> {};

TEST_P(AlongTheHill, HasTheHeightAndGradeOfItsStretch) {
    const Point& p = GetParam();
    const HeightProfile hill = Hill();
    EXPECT_NEAR(hill.Height(p.at), p.height, 1e-3f);
    EXPECT_NEAR(hill.Grade(p.at), p.grade, 1e-6f);
    // The height is the sum of the grades: its slope over a metre is the grade.
    EXPECT_NEAR(hill.Height(p.at + 0.5f) - hill.Height(p.at - 0.5f), p.grade, 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, AlongTheHill,
    ::testing::Values(Point{"BeforeTheStart", -20.0f, 0.0f, 0.0f}, Point{"LevelAtTheStart", 100.0f, 0.0f, 0.0f},
                      Point{"WhereTheFirstCurveBegins", 270.0f, 0.0f, 0.0f},
                      // Half-way through the curve: half the grade, a quarter of the curve's length times it.
                      Point{"InTheMiddleOfTheFirstCurve", 300.0f, 0.03f * 30.0f / 4.0f, 0.015f},
                      Point{"WhereTheClimbIsFull", 330.0f, 0.9f, 0.03f},
                      Point{"OnTheClimb", 500.0f, 0.9f + 0.03f * 170.0f, 0.03f},
                      Point{"OnTop", 850.0f, 12.0f, 0.0f},
                      Point{"GoingDown", 1200.0f, 12.0f - 0.4f - 0.02f * 180.0f, -0.02f},
                      Point{"BeyondTheEnd", 5000.0f, 12.0f - 0.4f - 0.02f * 3980.0f, -0.02f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeightProfile, SaysWhereTheLineIsLevelAndHowHighAndLowItGoes) {
    const HeightProfile hill = Hill();
    EXPECT_TRUE(hill.LevelBetween(0.0f, 270.0f));
    EXPECT_FALSE(hill.LevelBetween(0.0f, 280.0f)) << "into the first vertical curve";
    EXPECT_FALSE(hill.LevelBetween(400.0f, 500.0f)) << "on the climb";
    EXPECT_TRUE(hill.LevelBetween(730.0f, 980.0f));
    EXPECT_FALSE(hill.LevelBetween(720.0f, 800.0f)) << "the end of the second curve";
    EXPECT_FALSE(hill.LevelBetween(900.0f, 990.0f)) << "into the third curve";
    EXPECT_FALSE(hill.LevelBetween(1100.0f, 1200.0f));
    EXPECT_NEAR(hill.Highest(2000.0f), 12.0f, 1e-3f);
    EXPECT_NEAR(hill.Lowest(2000.0f), 12.0f - 0.4f - 0.02f * 980.0f, 1e-3f);
    EXPECT_NEAR(hill.Lowest(900.0f), 0.0f, 1e-6f);
    // A crest inside a curve that turns from 3 % up to 1 % down: the top is where the grade passes 0.
    const HeightProfile crest({{100.0f, 0.03f}, {500.0f, -0.01f}}, 2000.0f);
    EXPECT_NEAR(crest.Highest(900.0f), crest.Height(460.0f + 80.0f * 0.75f), 1e-3f);
    EXPECT_GT(crest.Highest(900.0f), crest.Height(500.0f));

    const HeightProfile flat;
    EXPECT_TRUE(flat.Flat());
    EXPECT_TRUE(flat.LevelBetween(0.0f, 1e4f));
    EXPECT_EQ(flat.Height(300.0f), 0.0f);
}

}  // namespace
