#pragma once
// A half-line in world space, as cast from a camera through a screen point.

#include "platform/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    /// Unit length.
    Vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
