/*
 * Answers ray and overlap queries for a scene by passing them to its PhysicsWorld. FindExtension
 * is used here rather than PhysicsWorld::Of, which would make a world; a scene that has none gives
 * an empty result. Arguments go through unchanged, so range checks, such as for a radius of zero,
 * are left to PhysicsWorld.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Scene& scene, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, bool hitTriggers) {
    auto* world = scene.FindExtension<PhysicsWorld>();
    if (world == nullptr) return std::nullopt;
    return world->Raycast(origin, direction, maxDistance, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Scene& scene, const Vec3& center, float radius, bool hitTriggers) {
    auto* world = scene.FindExtension<PhysicsWorld>();
    if (world == nullptr) return {};
    return world->OverlapSphere(center, radius, hitTriggers);
}

std::vector<Collider*> Physics::OverlapBox(Scene& scene, const Vec3& center, const Vec3& halfExtents,
                                           const Quat& rotation, bool hitTriggers) {
    auto* world = scene.FindExtension<PhysicsWorld>();
    if (world == nullptr) return {};
    return world->OverlapBox(center, halfExtents, rotation, hitTriggers);
}

}  // namespace engine
