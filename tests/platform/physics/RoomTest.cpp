// A moving body that stays inside the room the broadphase keeps around it costs
// the broadphase no tree update, and leaves it as Bullet's own update with the
// room's bounds would: the same lists of moving objects in the same order, the
// same tree leaves, the same pairs.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/internal/Broadphase.h"

namespace physics_test {
namespace {

struct Mover {
    std::unique_ptr<btRigidBody> body;
    btBroadphaseProxy* ours = nullptr;
    btBroadphaseProxy* bullets = nullptr;
};

/// Each stage list of moving proxies, as the bodies' numbers in list order.
std::vector<std::vector<int>> Stages(const btDbvtBroadphase& bp, const std::vector<Mover>& movers) {
    std::vector<std::vector<int>> stages;
    for (const btDbvtProxy* root : bp.m_stageRoots) {
        std::vector<int>& list = stages.emplace_back();
        for (const btDbvtProxy* p = root; p != nullptr; p = p->links[1]) {
            for (size_t i = 0; i < movers.size(); ++i) {
                if (p->m_clientObject == movers[i].body.get()) list.push_back(static_cast<int>(i));
            }
        }
    }
    return stages;
}

TEST(Room, AStayInsideLeavesTheBroadphaseAsBulletsUpdateWould) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    engine::detail::StepBroadphase ours;
    btDbvtBroadphase bullets;
    std::vector<Mover> movers(3);
    for (size_t i = 0; i < movers.size(); ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, btVector3(1, 1, 1));
        movers[i].body = std::make_unique<btRigidBody>(info);
        movers[i].body->setLinearVelocity(btVector3(2.0f, 0.0f, 0.0f));
        const btVector3 at(static_cast<btScalar>(i) * 0.8f, 0.0f, 0.0f);
        const btVector3 min = at - btVector3(0.5f, 0.5f, 0.5f);
        const btVector3 max = at + btVector3(0.5f, 0.5f, 0.5f);
        movers[i].ours = ours.createProxy(min, max, BOX_SHAPE_PROXYTYPE, movers[i].body.get(), 1, -1, &dispatcher);
        movers[i].bullets = bullets.createProxy(min, max, BOX_SHAPE_PROXYTYPE, movers[i].body.get(), 1, -1, &dispatcher);
    }
    int stays = 0;
    for (int step = 0; step < 40; ++step) {
        for (size_t i = 0; i < movers.size(); ++i) {
            // Bodies 0 and 2 creep along inside their rooms, leaving them now and then; body 1 stands.
            const btScalar x = static_cast<btScalar>(i) * 0.8f + (i == 1 ? 0.0f : 0.03f * static_cast<btScalar>(step));
            const btVector3 min(x - 0.5f, -0.5f, -0.5f);
            const btVector3 max(x + 0.5f, 0.5f, 0.5f);
            const btVector3 roomMin = movers[i].ours->m_aabbMin;
            const btVector3 roomMax = movers[i].ours->m_aabbMax;
            const bool inside = roomMin.x() <= min.x() && roomMin.y() <= min.y() && roomMin.z() <= min.z() &&
                                max.x() <= roomMax.x() && max.y() <= roomMax.y() && max.z() <= roomMax.z();
            ours.setAabb(movers[i].ours, min, max, &dispatcher);
            // Bullet's update with the bounds the room now has (the same room when it stayed inside).
            bullets.setAabb(movers[i].bullets, movers[i].ours->m_aabbMin, movers[i].ours->m_aabbMax, &dispatcher);
            stays += inside ? 1 : 0;
        }
        ours.calculateOverlappingPairs(&dispatcher);
        bullets.calculateOverlappingPairs(&dispatcher);
        ASSERT_EQ(Stages(ours, movers), Stages(bullets, movers)) << "step " << step;
        ASSERT_EQ(ours.m_updates_call, bullets.m_updates_call) << "step " << step;
        ASSERT_EQ(ours.getOverlappingPairCache()->getNumOverlappingPairs(),
                  bullets.getOverlappingPairCache()->getNumOverlappingPairs())
            << "step " << step;
        for (const Mover& m : movers) {
            const auto* a = static_cast<const btDbvtProxy*>(m.ours);
            const auto* b = static_cast<const btDbvtProxy*>(m.bullets);
            ASSERT_EQ(a->stage, b->stage) << "step " << step;
            ASSERT_EQ(a->leaf->volume.Mins(), b->leaf->volume.Mins()) << "step " << step;
            ASSERT_EQ(a->leaf->volume.Maxs(), b->leaf->volume.Maxs()) << "step " << step;
        }
    }
    EXPECT_GT(stays, 40);  // most updates stayed inside a room
    for (Mover& m : movers) {
        ours.destroyProxy(m.ours, &dispatcher);
        bullets.destroyProxy(m.bullets, &dispatcher);
    }
}

}  // namespace
}  // namespace physics_test
