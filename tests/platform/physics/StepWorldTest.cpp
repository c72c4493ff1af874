// The engine's dynamics world, which leaves out the work its objects never need
// (swept contacts, bounds and island marks of static geometry), steps to the same
// bit as Bullet's own world set up without swept contacts: the same bodies on a
// floor of static boxes, some falling asleep, one damped, a kinematic pusher,
// bodies added and removed on the way, end in the same poses, velocities and
// sleep states.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/WorldBits.h"
#include "platform/physics/internal/DynamicsWorld.h"

namespace physics_test {
namespace {

template <class World>
class Scene {
public:
    Scene() {
        world_ = std::make_unique<World>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        world_->getDispatchInfo().m_useContinuous = false;
        world_->setForceUpdateAllAabbs(false);
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
        // A floor of static boxes, each its own object, as a level's track bed.
        for (int x = -4; x <= 4; ++x) {
            for (int z = -4; z <= 4; ++z) Fixed(btVector3(x * 2.0f, -0.5f, z * 2.0f));
        }
        // Crates left to settle (and sleep), a pair on a hinge, and a kinematic pusher.
        for (int i = 0; i < 4; ++i) Crate(btVector3(-5.0f + i * 0.9f, 0.5f + i * 0.7f, 3.0f));
        Crate(btVector3(3.0f, 2.0f, 3.0f))->setDamping(0.2f, 0.4f);  // one with damping
        btRigidBody* a = Crate(btVector3(2.0f, 1.0f, -2.0f));
        btRigidBody* b = Crate(btVector3(2.0f, 1.0f, -1.1f));
        hinge_ = std::make_unique<btHingeConstraint>(*a, *b, btVector3(0, 0, 0.45f), btVector3(0, 0, -0.45f),
                                                     btVector3(1, 0, 0), btVector3(1, 0, 0));
        world_->addConstraint(hinge_.get(), true);
        pusher_ = Crate(btVector3(6.0f, 0.6f, -2.0f), 0.0f);
        pusher_->setCollisionFlags(pusher_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        pusher_->setActivationState(DISABLE_DEACTIVATION);
    }

    void Step(int i) {
        btTransform t = pusher_->getWorldTransform();
        t.setOrigin(t.getOrigin() - btVector3(0.01f, 0, 0));
        pusher_->setWorldTransform(t);
        if (i == 60) Crate(btVector3(0.0f, 3.0f, 0.0f));    // one dropped in on the way
        if (i == 120) Remove(0);                             // and one taken away
        if (i == 150) Fixed(btVector3(-5.0f, 0.5f, -5.0f));  // a box placed on the floor
        world_->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }

    /// Every object's pose and activation state, and each body's velocities, as raw bits.
    std::vector<unsigned char> State() const { return WorldBits(*world_); }

    int Sleeping() const {
        int n = 0;
        for (const auto& b : bodies_) n += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
        return n;
    }

    ~Scene() {
        world_->removeConstraint(hinge_.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
        for (auto& o : fixed_) world_->removeCollisionObject(o.get());
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    void Fixed(const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&floorBox_);
        o->getWorldTransform().setOrigin(at);
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(o.get());
        fixed_.push_back(std::move(o));
    }

    btRigidBody* Crate(const btVector3& at, btScalar mass = 50.0f) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) crateBox_.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &crateBox_, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.7f;
        auto body = std::make_unique<btRigidBody>(info);
        world_->addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    void Remove(size_t i) {
        world_->removeRigidBody(bodies_[i].get());
        bodies_.erase(bodies_.begin() + static_cast<long>(i));
    }

    btBoxShape floorBox_{btVector3(1.0f, 0.5f, 1.0f)};
    btBoxShape crateBox_{btVector3(0.4f, 0.4f, 0.4f)};
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionObject>> fixed_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::unique_ptr<btHingeConstraint> hinge_;
    btRigidBody* pusher_ = nullptr;
};

TEST(StepWorld, StepsToTheSameBitAsBulletsOwnWorld) {
    Scene<btDiscreteDynamicsWorld> bullets;
    Scene<engine::detail::StepWorld> ours;
    for (int i = 0; i < 400; ++i) {
        bullets.Step(i);
        ours.Step(i);
        ASSERT_EQ(bullets.State(), ours.State()) << "first differs after step " << i + 1;
    }
    // The run went through what it is meant to: crates fell asleep on the way.
    EXPECT_GT(ours.Sleeping(), 0);
}

}  // namespace
}  // namespace physics_test
