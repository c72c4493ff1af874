// The engine's solver passes step a world to the same bit as Bullet's own: two
// Bullet worlds of the same bodies, one solved by Bullet's sequential impulse
// solver with Bullet's joints and one by the engine's with the engine's joints
// (whose hinges set up their own rows), end in the same poses and velocities.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/internal/Constraints.h"
#include "platform/physics/internal/Solver.h"
#include "platform/physics/WorldBits.h"

namespace physics_test {
namespace {

struct SolverCase {
    const char* name;
    bool randomOrder;
    bool splitImpulse;
    int iterations;
    btScalar rollingFriction;
    bool heldCrate;  ///< the crate only slides sideways and turns about the vertical (linear and angular factors)
};

void PrintTo(const SolverCase& c, std::ostream* os) { *os << c.name; }

/// A small train on the ground: a heavy car on four wheels turning on hinges
/// (one held by its brake, a hinge motor),
/// a second car coupled by a ball joint, pulled along and steered a little so
/// that wheels slip, a crate dropped on the first car's roof and a pendulum
/// swinging on a hinge to the world. It exercises joint rows, contacts with their
/// friction and the pushes out of penetration (and, with a held crate, bodies
/// whose motion is limited by factors).
class Scene {
public:
    Scene(std::unique_ptr<btConstraintSolver> solver, const SolverCase& c, bool engineJoints)
        : solver_(std::move(solver)), engineJoints_(engineJoints) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, solver_.get(), &configuration_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        btContactSolverInfo& info = world_->getSolverInfo();
        info.m_numIterations = c.iterations;
        info.m_splitImpulse = c.splitImpulse ? 1 : 0;
        info.m_splitImpulsePenetrationThreshold = 0.0f;
        if (c.randomOrder) info.m_solverMode |= SOLVER_RANDMIZE_ORDER;

        Add(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f), 0.0f, btVector3(0, 0, 0));
        btRigidBody* front = Car(btVector3(0, 0.9f, 0), c.rollingFriction);
        btRigidBody* back = Car(btVector3(0, 0.9f, -4.2f), c.rollingFriction);
        if (engineJoints) {
            Keep(std::make_unique<engine::detail::FreeBall>(*front, *back, btVector3(0, 0, -2.1f), btVector3(0, 0, 2.1f)));
        } else {
            Keep(std::make_unique<btPoint2PointConstraint>(*front, *back, btVector3(0, 0, -2.1f), btVector3(0, 0, 2.1f)));
        }
        btRigidBody* crate =
            Add(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)), 200.0f, btVector3(0.1f, 2.5f, 0.2f));
        if (c.heldCrate) {
            crate->setLinearFactor(btVector3(1, 1, 0.5f));
            crate->setAngularFactor(btVector3(0, 1, 0));
        }
        front_ = front;
        btRigidBody* pendulum =
            Add(std::make_unique<btBoxShape>(btVector3(0.2f, 0.8f, 0.2f)), 60.0f, btVector3(4.0f, 2.0f, 0.6f));
        Keep(Hinge(*pendulum, btVector3(0, 0.8f, -0.6f), btVector3(0.6f, 0, 0.8f)));
    }

    void Step(int i) {
        front_->activate(true);
        front_->applyCentralForce(btVector3(i % 50 < 25 ? 3000.0f : -1500.0f, 0, 40000.0f));
        world_->stepSimulation(0.02f, 0, 0.02f);
    }

    /// Every object's pose and activation state, and each body's velocities, as raw bits.
    std::vector<unsigned char> State() const { return WorldBits(*world_); }

    ~Scene() {
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.8f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world_->addRigidBody(body.get());
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btRigidBody* Car(const btVector3& at, btScalar rollingFriction) {
        btRigidBody* car = Add(std::make_unique<btBoxShape>(btVector3(0.6f, 0.3f, 2.0f)), 8000.0f, at);
        for (float z : {-1.4f, 1.4f}) {
            for (float x : {-0.55f, 0.55f}) {
                const btVector3 pivot(x, -0.5f, z);
                btRigidBody* wheel = Add(std::make_unique<btCylinderShapeX>(btVector3(0.1f, 0.4f, 0.4f)), 500.0f,
                                         at + pivot);
                wheel->setRollingFriction(rollingFriction);
                auto hinge = Hinge(*wheel, *car, btVector3(0, 0, 0), pivot, btVector3(1, 0, 0), btVector3(1, 0, 0));
                if (x < 0.0f && z > 0.0f) hinge->enableAngularMotor(true, 0.0f, 30.0f);
                Keep(std::move(hinge));
            }
        }
        return car;
    }

    /// Bullet's hinge, or the engine's for the engine's world (as with the ball joint).
    template <typename... Args>
    std::unique_ptr<btHingeConstraint> Hinge(Args&&... args) {
        if (engineJoints_) return std::make_unique<engine::detail::FreeHinge>(std::forward<Args>(args)...);
        return std::make_unique<btHingeConstraint>(std::forward<Args>(args)...);
    }

    void Keep(std::unique_ptr<btTypedConstraint> c) {
        world_->addConstraint(c.get(), true);
        constraints_.push_back(std::move(c));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    btRigidBody* front_ = nullptr;
    bool engineJoints_ = false;
};

class SolverTest : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverTest, StepsToTheSameBitAsBulletsOwnSolver) {
    const SolverCase& c = GetParam();
    Scene bullets(std::make_unique<btSequentialImpulseConstraintSolver>(), c, false);
    Scene ours(std::make_unique<engine::detail::StepSolver>(), c, true);
    for (int i = 0; i < 300; ++i) {
        bullets.Step(i);
        ours.Step(i);
        ASSERT_EQ(std::memcmp(bullets.State().data(), ours.State().data(), bullets.State().size()), 0)
            << "first differs after step " << i + 1;
    }
    // The scene did move: the same bits are not those of a world standing still.
    Scene still(std::make_unique<btSequentialImpulseConstraintSolver>(), c, false);
    EXPECT_NE(still.State(), ours.State());
}

INSTANTIATE_TEST_SUITE_P(Modes, SolverTest,
                         ::testing::Values(SolverCase{"ShuffledWithSplitImpulse", true, true, 5, 0.0f, false},
                                           SolverCase{"ShuffledPlainImpulse", true, false, 6, 0.0f, false},
                                           SolverCase{"InOrder", false, true, 4, 0.0f, false},
                                           SolverCase{"RollingFriction", true, true, 5, 0.05f, false},
                                           SolverCase{"HeldCrate", true, true, 6, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
