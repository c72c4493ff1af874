#pragma once
// Private to the physics area: contact points kept from step to step.

#include <btBulletCollisionCommon.h>

namespace engine::detail {

/// btManifoldResult::refreshContactPoints: the result's manifold's points moved
/// with their bodies, their distances worked out again, and those that have
/// parted (beyond the contact breaking distance, along the normal or across it)
/// dropped; the same to the bit as Bullet's, four lanes at a time.
void RefreshContactPoints(const btManifoldResult& result);

/// btPersistentManifold::refreshContactPoints, the same to the bit.
void RefreshContactPoints(btPersistentManifold& manifold, const btTransform& trA, const btTransform& trB);

}  // namespace engine::detail
