#pragma once
// Draws a mesh with a material at its object's transform. Works without a
// renderer (headless runs): it only holds what to draw. Renderers with the same
// mesh and material are batched into one instanced draw, so thousands of equal
// parts stay cheap.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

    /// Level of detail: beyond `distance` metres from the camera the object is
    /// drawn with `far` (null: not drawn there). Distance 0 turns it off.
    void SetFarMesh(MeshPtr far, float distance) {
        farMesh_ = std::move(far);
        farDistance_ = distance;
    }
    const MeshPtr& FarMesh() const { return farMesh_; }
    float FarDistance() const { return farDistance_; }

    /// This object's own colour, multiplied with the material's (liveries, blinking lamps).
    const Vec4& Colour() const { return colour_; }
    void SetColour(const Vec4& colour) { colour_ = colour; }

    /// A soft dark blob on the ground under the object (trains, houses).
    bool CastsBlobShadow() const { return blobShadow_; }
    void SetCastsBlobShadow(bool on) { blobShadow_ = on; }
    /// How far below the bottom of the object's bounds the blob lies, in metres
    /// (a coach body on wheels puts it down on the rails).
    float BlobShadowDrop() const { return blobShadowDrop_; }
    void SetBlobShadowDrop(float metres) { blobShadowDrop_ = metres; }

    /// A beacon: drawn at any distance within the camera's reach (past the quality's
    /// draw distance) and never less than `pixels` tall on screen, scaled up about
    /// the mesh's centre where it would look smaller (signal lamps a driver must
    /// see from afar). 0 (the default): an ordinary mesh. Drawing only: the
    /// object's transform and bounds stay as they are.
    void SetBeaconPixels(float pixels) { beaconPixels_ = pixels; }
    float BeaconPixels() const { return beaconPixels_; }

    /// World-space bounds of the mesh at the object's current pose (the mesh's box transformed).
    Bounds WorldBounds() const;

private:
    MeshPtr mesh_;
    MaterialPtr material_;
    MeshPtr farMesh_;
    float farDistance_ = 0.0f;
    Vec4 colour_{1.0f};
    bool blobShadow_ = false;
    float blobShadowDrop_ = 0.0f;
    float beaconPixels_ = 0.0f;
};

}  // namespace engine
