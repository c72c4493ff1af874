#pragma once
// One primitive of a collider's shape, in the collider object's own frame and
// before the object's scale. Colliders describe themselves as a list of these;
// the physics world turns them into the physics library's shapes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// Triangle soup for mesh colliders: positions and three indices per triangle.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct ShapePart {
    enum class Kind { Box, Sphere, Capsule, Cylinder, Plane, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};               ///< offset in the collider object's frame
    Quat rotation = QuatIdentity();  ///< rotation in the collider object's frame
    /// Box: full size (x, y, z). Sphere: x = radius. Capsule and cylinder: x = radius, y = full height
    /// (for the capsule, including both caps). Plane: the up axis (+y) of the part is the normal.
    Vec3 size{1.0f};
    int axis = 1;  ///< capsule and cylinder: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const TriangleMesh> mesh;  ///< Mesh only
};

}  // namespace engine
