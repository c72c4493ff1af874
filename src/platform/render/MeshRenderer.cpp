/*
 * Computes the world-space box of a drawn mesh, which without a mesh shrinks to the object's
 * position.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/BoundsMath.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return Bounds{GetTransform().Position(), GetTransform().Position()};
    return TransformBounds(mesh_->GetBounds(), GetTransform().LocalToWorld());
}

}  // namespace engine
