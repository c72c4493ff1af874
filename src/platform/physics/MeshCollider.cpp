/*
 * Describes a shared triangle mesh as one part.
 */
#include "platform/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::DescribeShape(std::vector<ShapePart>& out) const {
    // Without a mesh, or with too few indices for one triangle, no part is added.
    if (!mesh_ || mesh_->indices.size() < 3) return;
    ShapePart p;
    p.kind = ShapePart::Kind::Mesh;
    p.mesh = mesh_;
    out.push_back(p);
}

}  // namespace engine
