#pragma once
// Box maths shared by the renderers and the culling.

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

/// The axis-aligned box that holds `local` after `transform`.
Bounds TransformBounds(const Bounds& local, const Mat4& transform);

}  // namespace engine
