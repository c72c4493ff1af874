/*
 * Transforms a box through its centre and half size.
 */
#include "platform/render/BoundsMath.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Bounds& local, const Mat4& transform) {
    const Vec3 centre = Vec3(transform * Vec4(local.Center(), 1.0f));
    const Vec3 half = local.Size() * 0.5f;
    Vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column(transform[axis]);
        // Absolute values sum each axis's reach: a unit cube turned 45° about y gets 0.707 in x
        // and z.
        extent += glm::abs(column) * half[axis];
    }
    return Bounds{centre - extent, centre + extent};
}

}  // namespace engine
