#pragma once
#include <memory>

#include "platform/physics/Collider.h"

namespace engine {

/// A triangle mesh in its object's frame. Static geometry only (on a body it is
/// ignored, logged); the mesh is shared, not copied.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

    void DescribeShape(std::vector<ShapePart>& out) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
