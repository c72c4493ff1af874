#include "platform/physics/internal/DynamicsWorld.h"

namespace engine::detail {

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    getDispatchInfo().m_useContinuous = false;
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        return;
    }
    // Only the damping: the pose the body is expected to reach served the swept tests.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
    if (getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

}  // namespace engine::detail
