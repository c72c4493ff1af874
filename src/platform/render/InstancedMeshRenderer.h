#pragma once
// Many copies of one mesh with one material under one object (sleepers, trees,
// fence posts): each copy has its own pose relative to the object and its own
// colour. Drawn in one instanced call; copies outside the view are skipped.

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class InstancedMeshRenderer : public Component {
public:
    InstancedMeshRenderer() = default;
    InstancedMeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

    /// Level of detail: copies farther than `distance` metres from the camera are
    /// drawn with `far` (null: not drawn there). Distance 0 turns it off.
    void SetFarMesh(MeshPtr far, float distance) {
        farMesh_ = std::move(far);
        farDistance_ = distance;
    }
    const MeshPtr& FarMesh() const { return farMesh_; }
    float FarDistance() const { return farDistance_; }

    /// Adds a copy at `localPose` (relative to this object) with its own colour; returns its index.
    size_t Add(const Mat4& localPose, const Vec4& colour = Vec4(1.0f));
    /// Adds a copy from position, rotation and uniform or per-axis scale.
    size_t Add(const Vec3& position, const Quat& rotation = QuatIdentity(), const Vec3& scale = Vec3(1.0f),
               const Vec4& colour = Vec4(1.0f));
    void Clear();
    size_t Count() const { return poses_.size(); }
    const std::vector<Mat4>& Poses() const { return poses_; }
    const std::vector<Vec4>& Colours() const { return colours_; }
    /// Replaces one copy's pose or colour (index below Count(); others are ignored, logged).
    void SetPose(size_t index, const Mat4& localPose);
    void SetColour(size_t index, const Vec4& colour);

    /// Bounds of all copies in this object's space.
    const Bounds& LocalBounds() const;

private:
    MeshPtr mesh_;
    MaterialPtr material_;
    MeshPtr farMesh_;
    float farDistance_ = 0.0f;
    std::vector<Mat4> poses_;
    std::vector<Vec4> colours_;
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = true;
};

}  // namespace engine
