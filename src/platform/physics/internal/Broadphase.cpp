/*
 * Saves Bullet most of the tree work for moving bodies by giving the tree bounds looser than the
 * real ones. createProxy and setAabb both record the exact bounds through Keep, whatever the tree
 * is told. setAabb then passes static objects and non-bodies straight on, leaves the tree alone
 * through StayInRoom while a body fits its room, and otherwise hands Bullet a newly stretched
 * room. The proxy's own bounds serve as that room.
 */
#include "platform/physics/internal/Broadphase.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine::detail {

namespace {

bool Inside(const btVector3& min, const btVector3& max, const btVector3& roomMin, const btVector3& roomMax) {
    return roomMin.x() <= min.x() && roomMin.y() <= min.y() && roomMin.z() <= min.z() && max.x() <= roomMax.x() &&
           max.y() <= roomMax.y() && max.z() <= roomMax.z();
}

}  // namespace

btBroadphaseProxy* StepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    // Bullet assigns the proxy's id during creation, so the slot is known only now.
    Keep(*proxy, aabbMin, aabbMax);
    return proxy;
}

void StepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
    Keep(*proxy, aabbMin, aabbMax);
    // Gives null for anything but a rigid body, such as a trigger's ghost object, which then keeps
    // exact bounds.
    const btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (body == nullptr || body->isStaticObject()) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    const btVector3 roomMin = proxy->m_aabbMin;
    const btVector3 roomMax = proxy->m_aabbMax;
    if (Inside(aabbMin, aabbMax, roomMin, roomMax)) {
        // Still inside its room: the tree stays as it is; the proxy stays among the moving objects.
        StayInRoom(*static_cast<btDbvtProxy*>(proxy), dispatcher);
        return;
    }
    btVector3 fatMin = aabbMin - btVector3(kRoom, kRoom, kRoom);
    btVector3 fatMax = aabbMax + btVector3(kRoom, kRoom, kRoom);
    const btVector3 ahead = body->getLinearVelocity() * kLookAhead;
    // Stretches only the leading side of each axis: at 10 m/s along x, bounds of 0 to 1 become
    // -0.1 to 3.1.
    for (int i = 0; i < 3; ++i) {
        if (ahead[i] > 0.0f) {
            fatMax[i] += ahead[i];
        } else {
            fatMin[i] += ahead[i];
        }
    }
    btDbvtBroadphase::setAabb(proxy, fatMin, fatMax, dispatcher);
}

void StepBroadphase::StayInRoom(btDbvtProxy& proxy, btDispatcher* dispatcher) {
    const btDbvtVolume room = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    // The shortcut holds only for a proxy in the moving set whose leaf already contains the room;
    // otherwise Bullet does its full update.
    if (proxy.stage == STAGECOUNT || !Intersect(proxy.leaf->volume, room) || !proxy.leaf->volume.Contain(room)) {
        const btVector3 roomMin = proxy.m_aabbMin;
        const btVector3 roomMax = proxy.m_aabbMax;
        btDbvtBroadphase::setAabb(&proxy, roomMin, roomMax, dispatcher);
        return;
    }
    // What btDbvtBroadphase::setAabb does with bounds its tree leaf already holds:
    // it counts the update and moves the proxy to this step's list of moving ones.
    ++m_updates_call;
    btDbvtProxy*& from = m_stageRoots[proxy.stage];
    // Unlinks from the old stage's list before the stage changes; a proxy without a predecessor is
    // the head, so the root moves on.
    if (proxy.links[0] != nullptr) {
        proxy.links[0]->links[1] = proxy.links[1];
    } else {
        from = proxy.links[1];
    }
    if (proxy.links[1] != nullptr) proxy.links[1]->links[0] = proxy.links[0];
    proxy.stage = m_stageCurrent;
    btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to != nullptr) to->links[0] = &proxy;
    to = &proxy;
}

void StepBroadphase::Keep(const btBroadphaseProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
    const size_t slot = Slot(proxy);
    // The id is the index, so id 7 needs eight slots.
    if (slot >= bounds_.size()) bounds_.resize(slot + 1);
    bounds_[slot] = Bounds{aabbMin, aabbMax};
}

}  // namespace engine::detail
