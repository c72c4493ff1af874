// The contact of a wheel (a cylinder on its side) with a static box, one case
// per geometric situation: a plain face contact is worked out from the box's
// faces; near an open edge or a corner, and with a box that moves, the general
// convex solver decides, and the contact is exactly the one it finds.

#include <ostream>
#include <string>

#include "platform/physics/ContactProbe.h"

namespace physics_test {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kWidth = 0.2f;

// A deck box with its top at y = 0.5 and its ends at z = ±1, and a wall box with
// its inner face at x = 0.05.
const Vec3 kDeckHalf(1.0f, 0.5f, 1.0f);
const Vec3 kWallHalf(0.05f, 0.25f, 1.0f);

const int kEndCovered = engine::detail::CoveredFaceBit(2, true);  // the deck's +z end lies in the next box

enum class Expect { Face, General, None };

struct WheelCase {
    const char* name;
    Vec3 boxHalf;
    int covered;
    bool boxMoves;
    Vec3 wheelAt;
    Quat wheelTurn;
    Expect expect;
    Vec3 normal;      ///< Face: the contact's normal, from the box
    float depth;      ///< Face: its depth (negative: overlap)
    Vec3 onBox;       ///< Face: where it sits on the box's face
    bool checkPoint;  ///< Face: whether `onBox` is checked
};

Quat Turn(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

const Quat kUpright = engine::QuatIdentity();
const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kAcross(1.0f, 0.0f, 0.0f);

const WheelCase kCases[] = {
    // Standing on the deck, 1 cm into it: the rim's lowest line.
    {"StandingOnTheDeck", kDeckHalf, 0, false, Vec3(0.0f, 0.89f, 0.0f), kUpright, Expect::Face, kUp, -0.01f,
     Vec3(0.0f, 0.5f, 0.0f), true},
    // Past the deck's end by 5 cm, 2 cm low: the end lies in the next box (a
    // seam), so the wheel stands on a flat floor that goes on.
    {"OverACoveredSeam", kDeckHalf, kEndCovered, false, Vec3(0.0f, 0.88f, 1.05f), kUpright, Expect::Face, kUp, -0.02f,
     Vec3(0.0f, 0.5f, 1.05f), true},
    // The same place over the deck's open end: the wheel rests on the edge.
    {"OverTheDecksOpenEdge", kDeckHalf, 0, false, Vec3(0.0f, 0.88f, 1.05f), kUpright, Expect::General},
    // Rolling off the open end, its rim on the edge from beyond.
    {"RollingOffTheOpenEdge", kDeckHalf, 0, false, Vec3(0.0f, 0.75f, 1.2f), kUpright, Expect::General},
    // Past the deck's corner in both directions.
    {"AtACorner", kDeckHalf, 0, false, Vec3(1.08f, 0.88f, 1.03f), kUpright, Expect::General},
    // Past the side and over a covered end: the side is open, so the edge decides.
    {"PastTheSideOverACoveredEnd", kDeckHalf, kEndCovered, false, Vec3(1.08f, 0.88f, 1.03f), kUpright,
     Expect::General},
    // A flange's flat side pressed 5 mm into a wall's face: the contact sits in the
    // middle of the wheel's flat end, not at an arbitrary point of its rim.
    {"FlatSideOnAWall", kWallHalf, 0, false, Vec3(0.145f, 0.0f, 0.0f), kUpright, Expect::Face, kAcross, -0.005f,
     Vec3(0.05f, 0.0f, 0.0f), true},
    // The same, the wheel tilted by 1° (still lying flat).
    {"FlatSideOnAWallTiltedByADegree", kWallHalf, 0, false, Vec3(0.145f, 0.0f, 0.0f), Turn(1.0f, Vec3(0, 0, 1)),
     Expect::Face, kAcross, -0.005f - 0.4f * std::sin(glm::radians(1.0f)), Vec3(0.05f, 0.0f, 0.0f), true},
    // Its rim pressed into a wall (the wheel turned to stand across it).
    {"RimOnAWall", kWallHalf, 0, false, Vec3(0.44f, 0.0f, 0.0f), Turn(90.0f, kUp), Expect::Face, kAcross, -0.01f,
     Vec3(0.05f, 0.0f, 0.0f), true},
    // 5 cm above the deck: no contact.
    {"ClearOfTheDeck", kDeckHalf, 0, false, Vec3(0.0f, 0.95f, 0.0f), kUpright, Expect::None},
    // A box of a moving body: always the general solver (a flat side pressed into it
    // gets the general solver's rim point).
    {"FlatSideOnAMovingBox", kWallHalf, 0, true, Vec3(0.145f, 0.0f, 0.0f), kUpright, Expect::General},
    {"StandingOnAMovingDeck", kDeckHalf, 0, true, Vec3(0.0f, 0.89f, 0.0f), kUpright, Expect::General},
};

struct Ordered {
    WheelCase c;
    bool boxFirst;
};

void PrintTo(const Ordered& o, std::ostream* os) { *os << o.c.name << (o.boxFirst ? ", box first" : ", wheel first"); }

class WheelOnBox : public ::testing::TestWithParam<Ordered> {};

TEST_P(WheelOnBox, TakesTheContactTheGeometryCallsFor) {
    const WheelCase& c = GetParam().c;
    const bool boxFirst = GetParam().boxFirst;
    const Posed box = c.boxMoves ? MovingBox(c.boxHalf, Vec3(0.0f)) : StaticBox(c.boxHalf, Vec3(0.0f), kUpright, c.covered);
    const Posed wheel = Wheel(kRadius, kWidth, c.wheelAt, c.wheelTurn);
    ContactProbe ours(true);
    ContactProbe general(false);
    const std::optional<BoxContact> got = ours.Contact(box, wheel, boxFirst);
    const std::optional<BoxContact> reference = general.Contact(box, wheel, boxFirst);
    switch (c.expect) {
        case Expect::None:
            EXPECT_FALSE(got.has_value());
            EXPECT_FALSE(reference.has_value()) << "the case's geometry is wrong";
            break;
        case Expect::Face:
            ASSERT_TRUE(got.has_value());
            EXPECT_GT(got->normal.dot(ToBt(c.normal)), 0.99999f)
                << "normal (" << got->normal.x() << ", " << got->normal.y() << ", " << got->normal.z() << ")";
            EXPECT_NEAR(got->depth, c.depth, 0.0005f);
            if (c.checkPoint) {
                EXPECT_LT((got->onBox - ToBt(c.onBox)).length(), 0.002f)
                    << "at (" << got->onBox.x() << ", " << got->onBox.y() << ", " << got->onBox.z() << ")";
            }
            break;
        case Expect::General:
            ASSERT_TRUE(reference.has_value()) << "the case's geometry is wrong";
            ASSERT_TRUE(got.has_value());
            EXPECT_GT(got->normal.dot(reference->normal), 0.999999f)
                << "normal (" << got->normal.x() << ", " << got->normal.y() << ", " << got->normal.z()
                << "), the general solver's (" << reference->normal.x() << ", " << reference->normal.y() << ", "
                << reference->normal.z() << ")";
            EXPECT_NEAR(got->depth, reference->depth, 1e-5f);
            EXPECT_LT((got->onBox - reference->onBox).length(), 1e-4f);
            break;
    }
}

std::vector<Ordered> BothOrders() {
    std::vector<Ordered> out;
    for (const WheelCase& c : kCases) {
        out.push_back({c, true});
        out.push_back({c, false});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Situations, WheelOnBox, ::testing::ValuesIn(BothOrders()), [](const auto& info) {
    return std::string(info.param.c.name) + (info.param.boxFirst ? "_BoxFirst" : "_WheelFirst");
});

// Where the wheel meets the edge of an open end, the general solver's normal
// leans out over the edge: that lean is what lets a wheel roll off a deck's end
// (and what the seam's cover takes away).
TEST(WheelOnBoxEdge, TheOpenEdgeTiltsTheNormalOverTheEnd) {
    const Posed deck = StaticBox(kDeckHalf, Vec3(0.0f));
    const Posed wheel = Wheel(kRadius, kWidth, Vec3(0.0f, 0.88f, 1.05f));
    ContactProbe ours(true);
    const std::optional<BoxContact> c = ours.Contact(deck, wheel, true);
    ASSERT_TRUE(c.has_value());
    EXPECT_GT(c->normal.z(), 0.05f);
    EXPECT_GT(c->normal.y(), 0.9f);
}

}  // namespace
}  // namespace physics_test
