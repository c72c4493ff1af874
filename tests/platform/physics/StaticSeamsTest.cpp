// The covered-face rule of static boxes laid end to end, one case per geometric
// situation, and a contact on a covered face moved to the open face next to it.

#include <string>
#include <vector>

#include "platform/physics/ContactProbe.h"

namespace physics_test {
namespace {

using engine::detail::CoveredFaceBit;
using engine::detail::CoveredFaces;

Quat Turn(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

const Quat kStraight = engine::QuatIdentity();
const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kAlong(0.0f, 0.0f, 1.0f);

// A wall box 0.1 m thick, 0.5 m high and 2.05 m long, its middle at the origin:
// its end faces lie at z = ±1.025.
const Vec3 kWallHalf(0.05f, 0.25f, 1.025f);
const int kFarEnd = CoveredFaceBit(2, true);
const int kNearEnd = CoveredFaceBit(2, false);

struct Neighbour {
    Vec3 half;
    Vec3 at;
    Quat rotation;
};

struct CoverCase {
    const char* name;
    std::vector<Neighbour> neighbours;
    int covered;  ///< the wall box's mask
};

const CoverCase kCoverCases[] = {
    {"Alone", {}, 0},
    // The next box of the wall, overlapping by 5 cm: one seam.
    {"NextBoxOverlapping", {{kWallHalf, Vec3(0.0f, 0.0f, 2.0f), kStraight}}, kFarEnd},
    // Boxes on both sides: both ends covered.
    {"BoxesOnBothSides", {{kWallHalf, Vec3(0.0f, 0.0f, 2.0f), kStraight}, {kWallHalf, Vec3(0.0f, 0.0f, -2.0f), kStraight}},
     kFarEnd | kNearEnd},
    // Butted end to end, face to face.
    {"NextBoxTouching", {{kWallHalf, Vec3(0.0f, 0.0f, 2.05f), kStraight}}, kFarEnd},
    // A gap of 5 mm between them: the end is open.
    {"NextBoxAGapAway", {{kWallHalf, Vec3(0.0f, 0.0f, 2.055f), kStraight}}, 0},
    // Partial cover: a post in the middle of the end face holds the face's
    // middle but not its corners, so the end stays open.
    {"PostOverTheMiddleOfTheEnd", {{Vec3(0.03f, 0.1f, 0.1f), Vec3(0.0f, 0.0f, 1.025f), kStraight}}, 0},
    // A lower box beside the seam holds the bottom corners but not the top ones.
    {"LowerNextBox", {{Vec3(0.05f, 0.15f, 1.025f), Vec3(0.0f, -0.1f, 2.0f), kStraight}}, 0},
    // Two boxes, one above the other, together hold the whole end face: each
    // test point lies in one of them.
    {"TwoBoxesTogether",
     {{Vec3(0.05f, 0.125f, 1.025f), Vec3(0.0f, 0.125f, 2.0f), kStraight},
      {Vec3(0.05f, 0.125f, 1.025f), Vec3(0.0f, -0.125f, 2.0f), kStraight}},
     kFarEnd},
    // Rotated neighbours: the next chord of a 60 m curve turns by 1.9° about the
    // seam and still holds the end face...
    {"NextChordOfACurve", {{kWallHalf, Turn(1.9f, kUp) * Vec3(0.0f, 0.0f, 1.0f) + Vec3(0.0f, 0.0f, 1.0f), Turn(1.9f, kUp)}},
     kFarEnd},
    // ...but a box turned by 30° about the seam leaves a corner of it out.
    {"NextBoxTurnedAway", {{kWallHalf, Turn(30.0f, kUp) * Vec3(0.0f, 0.0f, 1.0f) + Vec3(0.0f, 0.0f, 1.0f), Turn(30.0f, kUp)}},
     0},
    // A box rolled a quarter turn about the wall's line is wide and flat where
    // the wall is thin and high: the end's top and bottom stick out.
    {"NextBoxRolledAQuarterTurn", {{kWallHalf, Vec3(0.0f, 0.0f, 2.0f), Turn(90.0f, kAlong)}}, 0},
    // A deck-like slab the wall stands in covers the bottom face only.
    {"StandingInASlab", {{Vec3(2.0f, 0.1f, 2.0f), Vec3(0.0f, -0.25f, 0.0f), kStraight}}, CoveredFaceBit(1, false)},
    // A box holding the whole wall covers every face.
    {"InsideABiggerBox", {{Vec3(1.0f, 1.0f, 3.0f), Vec3(0.0f), kStraight}}, 0b111111},
};

class CoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverTest, AFaceIsCoveredWhenItsMiddleAndCornersLieInNeighbours) {
    const CoverCase& c = GetParam();
    const Posed wall = StaticBox(kWallHalf, Vec3(0.0f));
    std::vector<Posed> posed;
    std::vector<btCollisionObject*> others{wall.object.get()};  // the box itself never counts
    for (const Neighbour& n : c.neighbours) {
        posed.push_back(StaticBox(n.half, n.at, n.rotation));
        others.push_back(posed.back().object.get());
    }
    EXPECT_EQ(CoveredFaces(*wall.object, others), c.covered);
}

INSTANTIATE_TEST_SUITE_P(Situations, CoverTest, ::testing::ValuesIn(kCoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The world's bookkeeping: a neighbour added covers the face, one moved away
// or removed opens it again; neither triggers nor bodies cover anything.
TEST(StaticSeams, FollowTheStaticBoxesAddedMovedAndRemoved) {
    engine::detail::StaticSeams seams;
    const auto mask = [](const Posed& p) { return engine::detail::CoveredFacesOf(p.object.get()); };
    const Posed wall = StaticBox(kWallHalf, Vec3(0.0f));
    seams.Added(*wall.object);
    seams.Update();
    EXPECT_EQ(mask(wall), 0);

    Posed trigger = StaticBox(kWallHalf, Vec3(0.0f, 0.0f, 2.0f));
    trigger.object->setCollisionFlags(trigger.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const Posed body = MovingBox(kWallHalf, Vec3(0.0f, 0.0f, -2.0f));
    seams.Added(*trigger.object);
    seams.Added(*body.object);
    seams.Update();
    EXPECT_EQ(mask(wall), 0) << "a trigger or a body covered a face";

    const Posed next = StaticBox(kWallHalf, Vec3(0.0f, 0.0f, 2.0f));
    seams.Added(*next.object);
    seams.Update();
    EXPECT_EQ(mask(wall), kFarEnd);
    EXPECT_EQ(mask(next), kNearEnd);
    EXPECT_NE(wall.object->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK, 0)
        << "contacts of a box with covered faces must reach the contact callback";

    next.object->setWorldTransform(ToBt(Vec3(0.0f, 0.0f, 5.0f), kStraight));
    seams.Moved(*next.object);
    seams.Update();
    EXPECT_EQ(mask(wall), 0);
    EXPECT_EQ(mask(next), 0);
    next.object->setWorldTransform(ToBt(Vec3(0.0f, 0.0f, 2.0f), kStraight));
    seams.Moved(*next.object);
    seams.Update();
    EXPECT_EQ(mask(wall), kFarEnd);

    seams.Removing(*next.object);
    seams.Update();
    EXPECT_EQ(mask(wall), 0);
    EXPECT_EQ(wall.object->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK, 0);
}

// A long box is found all along its length: the short box at the far end of a
// 100 m wall running at 45° lies in the wall's end, 50 m from its middle.
TEST(StaticSeams, ALongBoxCoversAlongItsWholeLength) {
    engine::detail::StaticSeams seams;
    const Quat diagonal = Turn(45.0f, kUp);
    const Posed wall = StaticBox(Vec3(0.05f, 0.25f, 50.0f), Vec3(0.0f), diagonal);
    const Posed end = StaticBox(kWallHalf, diagonal * Vec3(0.0f, 0.0f, 50.0f + 1.0f), diagonal);
    seams.Added(*wall.object);
    seams.Added(*end.object);
    seams.Update();
    EXPECT_EQ(engine::detail::CoveredFacesOf(wall.object.get()), kFarEnd);
    EXPECT_EQ(engine::detail::CoveredFacesOf(end.object.get()), kNearEnd);
}

// A box too wide for the grid's cells (a ground slab 800 m across) still covers
// and is covered, and its leaving opens the faces it held.
TEST(StaticSeams, AWideSlabCoversTheWallStandingInIt) {
    engine::detail::StaticSeams seams;
    const Posed wall = StaticBox(kWallHalf, Vec3(0.0f));
    const Posed slab = StaticBox(Vec3(400.0f, 0.1f, 400.0f), Vec3(0.0f, -0.25f, 0.0f));
    const Posed inside = StaticBox(Vec3(1000.0f, 1.0f, 1000.0f), Vec3(0.0f, -0.25f, 0.0f));
    seams.Added(*wall.object);
    seams.Added(*slab.object);
    seams.Update();
    EXPECT_EQ(engine::detail::CoveredFacesOf(wall.object.get()), CoveredFaceBit(1, false));
    EXPECT_EQ(engine::detail::CoveredFacesOf(slab.object.get()), 0);
    seams.Added(*inside.object);  // a wider one yet, holding the slab
    seams.Update();
    EXPECT_EQ(engine::detail::CoveredFacesOf(slab.object.get()), 0b111111);
    seams.Removing(*slab.object);
    seams.Removing(*inside.object);
    seams.Update();
    EXPECT_EQ(engine::detail::CoveredFacesOf(wall.object.get()), 0);
}

// ---- contacts moved off covered faces

struct MoveCase {
    const char* name;
    int covered;
    Vec3 shoeAt;
    Vec3 normal;       ///< the contact's normal as found, from the box towards the shoe
    bool moved;
    Vec3 movedNormal;  ///< after the move
    float movedDepth;
};

// A guide shoe (a box 0.2 × 0.3 × 0.4) pressed 1 cm into the wall's inner face
// (+x), or standing 1 cm deep on its top, right at the far end where the next
// box begins.
const Vec3 kShoeHalf(0.1f, 0.15f, 0.2f);
const Vec3 kBeside(0.05f + 0.1f - 0.01f, 0.0f, 1.0f);
const Vec3 kOnTop(0.0f, 0.25f + 0.15f - 0.01f, 1.0f);
const Vec3 kAcross(1.0f, 0.0f, 0.0f);

const MoveCase kMoveCases[] = {
    // Straight into the covered end (the general solver found the end face): the
    // contact goes to the open face the shoe's centre lies furthest beyond.
    {"IntoASeamFromBeside", kFarEnd, kBeside, kAlong, true, kAcross, -0.01f},
    {"IntoASeamFromAbove", kFarEnd, kOnTop, kAlong, true, kUp, -0.01f},
    // A normal leaning towards the covered end loses that lean.
    {"LeaningIntoASeam", kFarEnd, kBeside, glm::normalize(Vec3(1.0f, 0.0f, 0.4f)), true, kAcross, -0.01f},
    // The side face is open: the contact stays as it is.
    {"SideFace", kFarEnd, kBeside, kAcross, false, kAcross, 0.0f},
    // The end face is open (no next box): the contact stays on it.
    {"OpenEnd", 0, kBeside, kAlong, false, kAlong, 0.0f},
};

class MoveOffTest : public ::testing::TestWithParam<std::tuple<MoveCase, bool>> {};

TEST_P(MoveOffTest, AContactOnACoveredFaceMovesToTheOpenFace) {
    const MoveCase& c = std::get<0>(GetParam());
    const bool boxIsB = std::get<1>(GetParam());
    const Posed wall = StaticBox(kWallHalf, Vec3(0.0f), kStraight, c.covered);
    const Posed shoe = MovingBox(kShoeHalf, c.shoeAt);
    const btCollisionObjectWrapper wallWrap = wall.Wrapper();
    const btCollisionObjectWrapper shoeWrap = shoe.Wrapper();
    // A point as the general solver leaves it: normal on B, points on A and B.
    const btVector3 n = ToBt(c.normal);
    const btVector3 onWall(0.05f, 0.0f, 1.0f);
    const btScalar depth = -0.003f;
    btManifoldPoint cp = boxIsB ? btManifoldPoint(onWall + n * depth, onWall, n, depth)
                                : btManifoldPoint(onWall, onWall + n * depth, -n, depth);
    const bool moved = engine::detail::MoveOffCoveredFaces(cp, &wallWrap, &shoeWrap, boxIsB);
    EXPECT_EQ(moved, c.moved);
    const btVector3 normalFromWall = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    EXPECT_GT(normalFromWall.dot(ToBt(c.movedNormal)), 0.99999f);
    if (!c.moved) {
        EXPECT_FLOAT_EQ(cp.m_distance1, depth);
        return;
    }
    EXPECT_NEAR(cp.m_distance1, c.movedDepth, 1e-5f);
    // The wall's point lies on the open face, straight across from the shoe's
    // deepest point along the new normal.
    const btVector3 onShoe = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    const btVector3 onFace = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    const btVector3 faceNormal = ToBt(c.movedNormal);
    EXPECT_NEAR(onFace.dot(faceNormal), ToBt(kWallHalf).dot(faceNormal), 1e-5f);
    EXPECT_LT((onShoe - faceNormal * c.movedDepth - onFace).length(), 1e-5f);
    // The local points follow the world points.
    const btCollisionObject* a = boxIsB ? shoe.object.get() : wall.object.get();
    const btCollisionObject* b = boxIsB ? wall.object.get() : shoe.object.get();
    EXPECT_LT((a->getWorldTransform()(cp.m_localPointA) - cp.m_positionWorldOnA).length(), 1e-5f);
    EXPECT_LT((b->getWorldTransform()(cp.m_localPointB) - cp.m_positionWorldOnB).length(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Situations, MoveOffTest, ::testing::Combine(::testing::ValuesIn(kMoveCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WallIsB" : "_WallIsA");
                         });

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

}  // namespace
}  // namespace physics_test
