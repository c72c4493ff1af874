// The engine's refresh of the contact points a pair keeps from step to step
// moves them with their bodies and drops those that parted exactly as Bullet's
// own does: two copies of a manifold, one refreshed each way, end the same to
// the bit, for bodies that stand still, press in, lift off, slide apart or turn.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/physics/internal/Manifolds.h"

namespace physics_test {
namespace {

struct RefreshCase {
    const char* name;
    btVector3 move;     ///< body B's move after the points were taken
    btScalar turn;      ///< body B's turn about the vertical (radians)
    int pointsLeft;     ///< points kept after the refresh
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class RefreshTest : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshTest, KeepsAndDropsPointsAsBulletDoes) {
    const RefreshCase& c = GetParam();
    btCollisionObject a, b;
    a.getWorldTransform().setOrigin(btVector3(0.2f, 0.5f, -0.1f));
    b.getWorldTransform().setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    btPersistentManifold manifold(&a, &b, 0, 0.02f, 0.02f);
    // Three points of a box resting on another, a millimetre into it.
    for (const btVector3 at : {btVector3(-0.3f, 0.0f, 0.2f), btVector3(0.35f, 0.0f, -0.25f), btVector3(0.1f, 0.0f, 0.4f)}) {
        const btVector3 localA = a.getWorldTransform().invXform(at + btVector3(0, -0.001f, 0));
        const btVector3 localB = b.getWorldTransform().invXform(at);
        btManifoldPoint point(localA, localB, btVector3(0, 1, 0), -0.001f);
        point.m_positionWorldOnA = at + btVector3(0, -0.001f, 0);
        point.m_positionWorldOnB = at;
        manifold.addManifoldPoint(point);
    }
    btTransform moved = b.getWorldTransform();
    moved.setOrigin(moved.getOrigin() + c.move);
    moved.setRotation(btQuaternion(btVector3(0, 1, 0), c.turn));
    btPersistentManifold theirs = manifold;
    theirs.refreshContactPoints(a.getWorldTransform(), moved);
    engine::detail::RefreshContactPoints(manifold, a.getWorldTransform(), moved);
    ASSERT_EQ(manifold.getNumContacts(), theirs.getNumContacts());
    EXPECT_EQ(manifold.getNumContacts(), c.pointsLeft);
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        const btManifoldPoint& q = theirs.getContactPoint(i);
        EXPECT_EQ(std::memcmp(p.m_positionWorldOnA.m_floats, q.m_positionWorldOnA.m_floats, 3 * sizeof(btScalar)), 0);
        EXPECT_EQ(std::memcmp(p.m_positionWorldOnB.m_floats, q.m_positionWorldOnB.m_floats, 3 * sizeof(btScalar)), 0);
        EXPECT_EQ(std::memcmp(p.m_localPointA.m_floats, q.m_localPointA.m_floats, 3 * sizeof(btScalar)), 0);
        EXPECT_EQ(std::memcmp(&p.m_distance1, &q.m_distance1, sizeof(btScalar)), 0);
        EXPECT_EQ(p.getLifeTime(), q.getLifeTime());
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, RefreshTest,
                         ::testing::Values(RefreshCase{"StandingStill", btVector3(0, 0, 0), 0.0f, 3},
                                           RefreshCase{"PressedIn", btVector3(0, 0.004f, 0), 0.0f, 3},
                                           RefreshCase{"LiftedOff", btVector3(0, -0.05f, 0), 0.0f, 0},
                                           RefreshCase{"SlidApart", btVector3(0.03f, 0, 0), 0.0f, 0},
                                           RefreshCase{"TurnedALittle", btVector3(0, 0, 0), 0.05f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
