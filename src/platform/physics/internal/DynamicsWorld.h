#pragma once
// Private to the physics area: Bullet's dynamics world with the work this engine
// never needs left out. Bodies are stepped without continuous collision (no
// body has a swept test, and the engine never sets one): the pose a body is
// expected to reach is not worked out in advance, nor swept for contacts ahead,
// and a body's bounds are those of its pose at the step.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration);

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine::detail
