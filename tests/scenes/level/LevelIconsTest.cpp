// The HUD pictures painted by code: shapes in their places, and edges
// anti-aliased (partly covered pixels), not jagged or blurred away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "scenes/level/LevelIcons.h"

namespace {

/// The RGBA of a picture's pixel, (x, y) with y up from the bottom row.
struct Pixel {
    std::uint8_t r, g, b, a;
};

Pixel At(const engine::SpritePtr& sprite, int x, int y) {
    const engine::Texture& t = *sprite->GetTexture();
    const std::uint8_t* p = &t.Pixels()[static_cast<size_t>((t.Height() - 1 - y) * t.Width() + x) * 4];
    return Pixel{p[0], p[1], p[2], p[3]};
}

/// Partly covered pixels along the row `y` between x0 and x1: alpha between
/// empty and full, or (`ofWhite`, over an opaque face) a colour between the
/// face's and white.
int PartlyCovered(const engine::SpritePtr& sprite, int y, int x0, int x1, bool ofWhite = false) {
    int count = 0;
    for (int x = x0; x < x1; ++x) {
        const Pixel p = At(sprite, x, y);
        const std::uint8_t v = ofWhite ? std::min({p.r, p.g, p.b}) : p.a;
        if (v > (ofWhite ? 120 : 10) && v < 240) ++count;
    }
    return count;
}

TEST(LevelIcons, SpeedDialHasItsHubFaceAndAnAntiAliasedRim) {
    const engine::SpritePtr dial = game::LevelIcons::SpeedDial();
    ASSERT_EQ(dial->GetTexture()->Width(), 320);
    ASSERT_EQ(dial->GetTexture()->Height(), 176);
    const Pixel hub = At(dial, 160, 16);
    EXPECT_EQ(hub.a, 255);
    EXPECT_GT(hub.r, 180);
    EXPECT_LT(hub.g, 80);
    const Pixel face = At(dial, 160, 96);
    EXPECT_GT(face.a, 240);
    EXPECT_LT(face.r, 40);
    EXPECT_EQ(At(dial, 0, 175).a, 0) << "a corner outside the half disc";
    EXPECT_EQ(At(dial, 160, 0).a, 0) << "below the dial's flat bottom";
    // The white rim's outer edge crosses this row near x = 38 and x = 282.
    EXPECT_GE(PartlyCovered(dial, 116, 30, 46), 1);
    EXPECT_LE(PartlyCovered(dial, 116, 30, 46), 4);
    EXPECT_GE(PartlyCovered(dial, 116, 274, 290), 1);
}

struct GearCase {
    const char* name;
    bool drive;
    bool dashboard;
};
void PrintTo(const GearCase& c, std::ostream* os) { *os << c.name; }

class GearFaces : public ::testing::TestWithParam<GearCase> {};

TEST_P(GearFaces, ArrowPointsItsWayOnAnOpaqueFaceWithRoundedCorners) {
    const GearCase& c = GetParam();
    const engine::SpritePtr face = c.drive ? game::LevelIcons::Drive(c.dashboard) : game::LevelIcons::Reverse(c.dashboard);
    ASSERT_EQ(face->GetTexture()->Width(), 128);
    EXPECT_EQ(At(face, 1, 1).a, 0) << "outside the rounded corner";
    EXPECT_EQ(At(face, 6, 6).a, 0) << "outside the rounded corner";
    EXPECT_GT(At(face, 64, 4).a, 200) << "the rim";
    // The arrow's head is wide where it starts: 20 px from the middle it is white
    // at the head's end and the face's colour at the tail's end.
    const int head = c.drive ? 70 : 58;
    const int tail = c.drive ? 58 : 70;
    const Pixel white = At(face, 84, head);
    EXPECT_EQ(white.a, 255);
    EXPECT_GT(std::min({white.r, white.g, white.b}), 240);
    const Pixel plain = At(face, 84, tail);
    EXPECT_EQ(plain.a, 255);
    EXPECT_LT(std::min({plain.r, plain.g, plain.b}), 120);
    // The head's slanted side crosses this row at x = 64 + 9.5.
    EXPECT_GE(PartlyCovered(face, c.drive ? 90 : 38, 70, 78, /*ofWhite=*/true), 1);
}

INSTANTIATE_TEST_SUITE_P(LevelIcons, GearFaces,
                         ::testing::Values(GearCase{"Drive", true, false}, GearCase{"DriveDashboard", true, true},
                                           GearCase{"Reverse", false, false},
                                           GearCase{"ReverseDashboard", false, true}),
                         [](const ::testing::TestParamInfo<GearCase>& info) { return std::string(info.param.name); });

}  // namespace
