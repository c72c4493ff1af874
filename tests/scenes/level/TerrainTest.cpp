// The ground of a level: level land is one height; land shaped to a line that
// climbs lies just below the rails along it, holds a road at the road's height,
// is smooth away from the lines, and is cut down to a valley's floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/HeightProfile.h"
#include "level/TrackPath.h"
#include "scenes/level/Terrain.h"

namespace {

using engine::Vec3;
using game::HeightProfile;
using game::Terrain;
using game::TrackPath;
using game::TrackPose;

constexpr float kBelow = -0.3f;

/// 2 km along +z: level to 500 m, 3 % up to 1000 m (15 m up), level beyond.
TrackPath Climb() {
    TrackPath line(TrackPose{Vec3(0.0f), 0.0f});
    line.Straight(2000.0f);
    line.Raise(HeightProfile({{500.0f, 0.03f}, {1000.0f, 0.0f}}, 2000.0f));
    return line;
}

TEST(Terrain, LevelLandIsOneHeightAndLeavesPlacesAsTheyAre) {
    const Terrain land = Terrain::Level(kBelow);
    EXPECT_TRUE(land.IsLevel());
    EXPECT_EQ(land.Height(1234.0f, -99.0f), kBelow);
    const Vec3 p(3.0f, 7.0f, 9.0f);
    EXPECT_EQ(land.OnGround(p), p);
}

TEST(Terrain, ShapedLandFollowsTheLineHoldsARoadAndIsSmoothAwayFromThem) {
    const TrackPath line = Climb();
    // A road across the climb at 750 m, flat at the rails' height there.
    const Vec3 crossing = line.PoseAt(750.0f).position;
    const Terrain::Strip road{crossing - Vec3(150.0f, 0.0f, 0.0f), crossing + Vec3(150.0f, 0.0f, 0.0f), 5.0f};
    const Terrain land = Terrain::Shaped({&line}, {road}, std::nullopt, Vec3(0.0f, 0.0f, 1000.0f), 2400.0f, kBelow);
    ASSERT_FALSE(land.IsLevel());
    // Beside the line, within the held band: just below the rails at the nearest point.
    for (float d : {100.0f, 520.0f, 700.0f, 990.0f, 1500.0f}) {
        for (float x : {-12.0f, 0.0f, 15.0f}) {
            EXPECT_NEAR(land.Height(x, d), line.HeightAt(d) + kBelow, 0.05f) << "at " << d << " m, " << x << " m out";
        }
    }
    // Along the road, 100 m out: the road's height, not the climb's.
    EXPECT_NEAR(land.Height(crossing.x + 100.0f, 746.0f), crossing.y + kBelow, 0.05f);
    EXPECT_NEAR(land.Height(crossing.x - 120.0f, 756.0f), crossing.y + kBelow, 0.05f);
    // Away from both it lies between the lowest and highest rails, and neighbouring points
    // of the grid never differ by more than the climb's grade allows and a little.
    for (int j = 0; j + 1 < land.Rows(); ++j) {
        for (int i = 0; i + 1 < land.Columns(); ++i) {
            const Vec3 p = land.Point(i, j);
            ASSERT_GE(p.y, kBelow - 0.01f);
            ASSERT_LE(p.y, 15.0f + kBelow + 0.01f);
            ASSERT_LT(std::fabs(land.Point(i + 1, j).y - p.y), 0.05f * land.Cell()) << "a step at " << p.x << ", " << p.z;
            ASSERT_LT(std::fabs(land.Point(i, j + 1).y - p.y), 0.05f * land.Cell()) << "a step at " << p.x << ", " << p.z;
        }
    }
    // OnGround puts a place on the land.
    EXPECT_NEAR(land.OnGround(Vec3(5.0f, 99.0f, 800.0f)).y, line.HeightAt(800.0f) + kBelow, 0.05f);
}

TEST(Terrain, AValleyIsCutDownToItsFloorWithBanks) {
    const TrackPath line = Climb();
    Terrain::Cut valley;
    valley.centre = line.PoseAt(1500.0f).position;
    valley.heading = 0.0f;
    valley.halfLength = 100.0f;
    valley.bank = 10.0f;
    valley.floor = 15.0f + kBelow - 9.0f;
    const Terrain land = Terrain::Shaped({&line}, {}, valley, Vec3(0.0f, 0.0f, 1000.0f), 2400.0f, kBelow);
    // Inside the band, beyond its banks: the floor, under the line too (a bridge spans it).
    for (float x : {-300.0f, 0.0f, 250.0f}) {
        EXPECT_NEAR(land.Height(x, 1500.0f), valley.floor, 0.01f) << x << " m out";
        EXPECT_NEAR(land.Height(x, 1420.0f), valley.floor, 0.01f) << x << " m out";
    }
    // Outside it the land is as before.
    EXPECT_NEAR(land.Height(0.0f, 1300.0f), 15.0f + kBelow, 0.05f);
    const float bank = land.Height(0.0f, 1605.0f);
    EXPECT_GT(bank, valley.floor + 1.0f);
    EXPECT_LT(bank, 15.0f + kBelow - 1.0f);
}

}  // namespace
