#pragma once
// Private to the physics area: Bullet shapes made from a collider's shape
// description.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ShapePart.h"

namespace engine::detail {

/// One primitive shape of a collider, with its pose in the collider object's frame (scale applied).
struct ShapeInstance {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;  ///< for triangle meshes
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
};

/// The shapes of `parts` scaled by `scale` (the collider's lossy scale, taken
/// positive): a box and a mesh scale along each axis, a sphere by the largest
/// factor, a capsule's and a cylinder's radius by the larger factor across their
/// axis. A cylinder's support point on a flat face is the middle of that face
/// rather than its rim (see the note in Shapes.cpp). Planes and meshes are static
/// geometry: `onBody` leaves them out, with a warning. A mesh of no triangle
/// gives no shape.
std::vector<ShapeInstance> BuildShapes(const std::vector<ShapePart>& parts, const Vec3& scale, bool onBody);

}  // namespace engine::detail
