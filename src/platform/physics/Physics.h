#pragma once
// Scene queries. A scene without physics objects has nothing to hit.

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collision.h"

namespace engine {

class Collider;
class Scene;

class Physics {
public:
    /// Nearest collider along the ray within `maxDistance` metres; triggers only when asked.
    static std::optional<RaycastHit> Raycast(Scene& scene, const Vec3& origin, const Vec3& direction,
                                             float maxDistance, bool hitTriggers = false);
    /// Colliders overlapping a sphere.
    static std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius,
                                                bool hitTriggers = false);
    /// Colliders overlapping an oriented box of the given half extents.
    static std::vector<Collider*> OverlapBox(Scene& scene, const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation = QuatIdentity(), bool hitTriggers = false);
};

}  // namespace engine
