#pragma once
// Private to the physics area: conversions between the engine's maths types and
// Bullet's, and what this area keeps in a Bullet collision object's user fields
// and broadphase groups.

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

/// What a Bullet collision object's user index says its user pointer is. A
/// static box of a collider keeps its covered faces in the second user index
/// (see StaticSeams.h).
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

/// Broadphase groups: which kinds of object may pair up.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupTrigger = 4,
    kGroupKinematic = 8,
};

/// Groups and masks for the broadphase.
inline void FilterFor(bool trigger, bool onBody, bool kinematic, bool isStatic, int& group, int& mask) {
    if (trigger) {
        group = kGroupTrigger;
        mask = kGroupDynamic | kGroupKinematic | (onBody ? kGroupStatic : 0);
    } else if (isStatic) {
        group = kGroupStatic;
        mask = kGroupDynamic | kGroupTrigger;
    } else if (kinematic) {
        group = kGroupKinematic;
        mask = kGroupDynamic | kGroupTrigger;
    } else {
        group = kGroupDynamic;
        mask = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
    }
}

}  // namespace engine::detail
