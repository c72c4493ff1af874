/*
 * Brings kept contact points up to date after their bodies have moved. The first overload matches
 * the two poses to the manifold's own body order and hands over to the second. That one makes two
 * passes: fresh world positions, distances and ages for every point, then removals judged by those
 * values. Without SSE2 Bullet's own routine does the work.
 */
#include "platform/physics/internal/Manifolds.h"

#include "platform/physics/internal/Lanes.h"

namespace engine::detail {

void RefreshContactPoints(const btManifoldResult& result) {
    btPersistentManifold& manifold = *const_cast<btPersistentManifold*>(result.getPersistentManifold());
    if (manifold.getNumContacts() == 0) return;
    const btCollisionObject* o0 = result.getBody0Wrap()->getCollisionObject();
    const btCollisionObject* o1 = result.getBody1Wrap()->getCollisionObject();
    // The manifold may hold the pair the other way round from the result; local points A must go
    // with the pose of the manifold's body 0.
    if (manifold.getBody0() != o0) {
        RefreshContactPoints(manifold, o1->getWorldTransform(), o0->getWorldTransform());
    } else {
        RefreshContactPoints(manifold, o0->getWorldTransform(), o1->getWorldTransform());
    }
}

void RefreshContactPoints(btPersistentManifold& manifold, const btTransform& trA, const btTransform& trB) {
#if defined(__SSE2__)
    const __m128 originA = Load(trA.getOrigin());
    const __m128 originB = Load(trB.getOrigin());
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const __m128 onA = Add(Times(trA.getBasis(), Load(point.m_localPointA)), originA);
        const __m128 onB = Add(Times(trB.getBasis(), Load(point.m_localPointB)), originB);
        Store(point.m_positionWorldOnA, onA);
        Store(point.m_positionWorldOnB, onB);
        // Signed distance along the normal on B: negative while the shapes overlap.
        point.m_distance1 = Dot(Sub(onA, onB), Load(point.m_normalWorldOnB));
        point.m_lifeTime++;
    }
    const btScalar threshold = manifold.getContactBreakingThreshold();
    // Runs downwards because a removal fills the hole with the last point: of four points,
    // dropping 1 moves 3, already checked, into its slot.
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        if (!manifold.validContactDistance(point)) {
            manifold.removeContactPoint(i);
            continue;
        }
        // Parted across the normal by more than the breaking distance?
        const __m128 projected = Sub(Load(point.m_positionWorldOnA), Scale(Load(point.m_normalWorldOnB), point.m_distance1));
        const __m128 difference = Sub(Load(point.m_positionWorldOnB), projected);
        if (Dot(difference, difference) > threshold * threshold) {
            manifold.removeContactPoint(i);
        } else if (gContactProcessedCallback) {
            (*gContactProcessedCallback)(point, const_cast<btCollisionObject*>(manifold.getBody0()),
                                         const_cast<btCollisionObject*>(manifold.getBody1()));
        }
    }
#else
    manifold.refreshContactPoints(trA, trB);
#endif
}

}  // namespace engine::detail
