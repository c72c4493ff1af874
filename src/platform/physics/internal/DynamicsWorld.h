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
// step nothing.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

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
    bool surveyDue_ = true;
};

}  // namespace engine::detail
