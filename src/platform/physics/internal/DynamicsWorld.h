#pragma once
// Private to the physics area: Bullet's dynamics world with the work this engine
// never needs left out.
//
// Bodies are stepped without continuous collision (no body has a swept test,
// and the engine never sets one): the pose a body is expected to reach is not
// worked out in advance, nor swept for contacts ahead, and a body's bounds are
// those of its pose at the step.
//
// The passes over every object of the world in each step visit only those they
// can change: the bounds refresh skips static geometry that sleeps (the engine
// refreshes the bounds of the static objects it moves itself), and the save of
// the kinematic bodies' motion looks at the rigid bodies only (a kinematic body
// counts as static to Bullet). A level's thousands of wall boxes then cost a
// step nothing. The islands' pass does the same (see StepIslands).

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

class StepWorld;

/// Bullet's island bookkeeping, visiting each step only the objects whose marks
/// it can change. Before the solve every object gets a fresh companion mark and
/// hit fraction, and each movable one its place in the union of islands; after,
/// each movable one its island and the others the marks of no island. An object
/// that is not a body and is static (wall boxes, static triggers) ends every step
/// with the same marks, so once a full pass has set them (the first step after
/// objects came or went) it is left alone; the results are Bullet's to the bit.
class StepIslands : public btSimulationIslandManager {
public:
    explicit StepIslands(StepWorld& world) : world_(world) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    StepWorld& world_;
    bool full_ = true;  ///< this step's pass visits every object
};

class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration);

    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    /// Slots in the world's list of the objects that are bodies or not static, in its order.
    const std::vector<int>& Movable();
    /// Whether objects came or went since the last call (true at the first).
    bool TakeIslandsAnew();

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    /// Makes the lists below again if objects came or went since they were made.
    void Survey();

    /// Slots in the world's list of the objects whose bounds may need refreshing, in its order.
    std::vector<int> refreshed_;
    std::vector<btRigidBody*> bodies_;  ///< the world's rigid bodies, in its order
    std::vector<int> movable_;          ///< see Movable()
    bool surveyDue_ = true;
    bool islandsAnew_ = true;  ///< the islands' pass has not seen the objects as they now are
};

}  // namespace engine::detail
