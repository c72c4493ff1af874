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

void StepWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    Survey();
    for (const int i : refreshed_) {
        btCollisionObject* o = m_collisionObjects[i];
        if (o->isActive()) updateSingleAabb(o);
    }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
    Survey();
    for (btRigidBody* body : bodies_) {
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
}

void StepWorld::Survey() {
    if (!surveyDue_) return;
    refreshed_.clear();
    bodies_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!(o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING)) refreshed_.push_back(i);
        if (btRigidBody* body = btRigidBody::upcast(o)) bodies_.push_back(body);
    }
    surveyDue_ = false;
}

void StepWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    surveyDue_ = true;
}

void StepWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    surveyDue_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    surveyDue_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    surveyDue_ = true;
}

void StepWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    surveyDue_ = true;
}

}  // namespace engine::detail
