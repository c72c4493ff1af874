/*
 * Runs Bullet's discrete world with shorter passes over its objects. Survey sorts the objects into
 * lists, which the bounds, kinematic and island passes walk instead of the whole array. Adding or
 * removing an object marks the lists as out of date, and the next pass that needs them rebuilds
 * them. A rebuild also makes the next island pass run in Bullet's full form, after which
 * StepIslands goes back to the short one.
 */
#include "platform/physics/internal/DynamicsWorld.h"

namespace engine::detail {

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // With this off, the prediction and predictive-contact passes below take their short ways.
    getDispatchInfo().m_useContinuous = false;
    // The world owns its island manager (m_ownsIslandManager) and frees it as it made it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands(*this);
}

// Decides once per step between the full and the short pass; storeIslandActivationState follows
// the same choice through full_. Objects outside the Movable list keep what the last full pass
// gave them.
void StepIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    full_ = world_.TakeIslandsAnew();
    if (full_) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (const int i : world_.Movable()) {
        btCollisionObject* o = objects[i];
        // Tags are numbered without gaps because they index the union-find: if objects 1 and 3 are
        // dynamic and 2 is kinematic, they get tags 0 and 1, and two elements are set up.
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

// Walks the list in the same order as updateActivationState, so index meets the same object again;
// no object may join, leave or turn static or kinematic in between.
void StepIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (full_) {
        btSimulationIslandManager::storeIslandActivationState(world);
        return;
    }
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (const int i : world_.Movable()) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            // The element now holds the object's place in the world's array, which Bullet reads
            // when it builds the islands. In the example above, element 1 gets 3.
            getUnionFind().getElement(index).m_sz = i;
            o->setCompanionId(-1);
            index++;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        return;
    }
    // Only the damping: the pose the body is expected to reach served the swept tests.
    // Without damping it multiplies the velocities by one (pow(1, t)), which changes
    // no bit: the engine's bodies have none of Bullet's additional damping.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->getLinearDamping() != 0.0f || body->getAngularDamping() != 0.0f) body->applyDamping(timeStep);
    }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
    if (getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    // Contacts left from earlier steps still have to go, and a hit fraction of one lets a body
    // move its whole step.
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
        // Activity is tested afresh at each call, as bodies fall asleep and wake between surveys.
        // A static object asleep at the survey is not in the list, so waking it has no effect here
        // until the next survey.
        if (o->isActive()) updateSingleAabb(o);
    }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
    Survey();
    for (btRigidBody* body : bodies_) {
        // The list holds all rigid bodies, so one switched to kinematic later is picked up without
        // a new survey.
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
}

const std::vector<int>& StepWorld::Movable() {
    Survey();
    return movable_;
}

// Reading the flag clears it, so a second caller would take the full pass away from the island
// manager.
bool StepWorld::TakeIslandsAnew() {
    Survey();
    const bool anew = islandsAnew_;
    islandsAnew_ = false;
    return anew;
}

// The lists hold array indices, which a removal can shift, so they are rebuilt whole. Several
// changes before a step cost one rebuild.
void StepWorld::Survey() {
    if (!surveyDue_) return;
    refreshed_.clear();
    bodies_.clear();
    movable_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!(o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING)) refreshed_.push_back(i);
        btRigidBody* body = btRigidBody::upcast(o);
        if (body != nullptr) bodies_.push_back(body);
        if (body != nullptr || !o->isStaticObject()) movable_.push_back(i);
    }
    surveyDue_ = false;
    // Stays set until the island manager asks, even if another pass set off the survey.
    islandsAnew_ = true;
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
