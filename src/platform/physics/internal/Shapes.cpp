/*
 * Turns collider descriptions into Bullet shapes, each with its pose relative to the owner.
 * BuildShapes bakes the owner's scale into sizes, centres and mesh vertices, so the shapes
 * themselves carry no scaling. Cylinders get a subclass that alters their support points. A mesh
 * shape refers to buffers held in the same instance, so the two must live and die together.
 */
#include "platform/physics/internal/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/physics/internal/BulletTypes.h"

namespace engine::detail {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

/// A cylinder whose support point on a flat face is the middle of the face rather
/// than its rim. Bullet makes one contact point per step for a curved shape on a
/// plane: a wheel on its side would otherwise touch the ground at one rim edge
/// only (always the same side) and steer itself.
template <typename Base, int Axis>
class CentredCylinder : public Base {
public:
    using Base::Base;
    // A direction almost square to the axis meets the curved side along a line, and the base class
    // answers with one end of it; zeroing the axis coordinate gives the middle. With axis 0,
    // direction (0.01, -1, 0) is within the limit and moves to the middle, while (0.05, -1, 0)
    // keeps the rim point.
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& v) const override {
        btVector3 s = Base::localGetSupportingVertexWithoutMargin(v);
        if (std::fabs(v[Axis]) <= kFlatFace * v.length()) s[Axis] = 0.0f;
        return s;
    }
    // Bullet's batched query has its own code in the base class, so it is routed through the
    // override to give the same points.
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* vectors, btVector3* out,
                                                           int count) const override {
        for (int i = 0; i < count; ++i) out[i] = localGetSupportingVertexWithoutMargin(vectors[i]);
    }

private:
    static constexpr btScalar kFlatFace = 0.02f;  ///< sine of the tilt (about 1°) still taken as flat
};

}  // namespace

// Keeps the order of the parts but may return fewer, since parts that cannot be built are left
// out. Mirroring scales count by their size alone.
std::vector<ShapeInstance> BuildShapes(const std::vector<ShapePart>& parts, const Vec3& scale, bool onBody) {
    std::vector<ShapeInstance> out;
    const Vec3 s = glm::abs(scale);
    for (const ShapePart& d : parts) {
        ShapeInstance inst;
        inst.local = btTransform(ToBt(d.rotation), ToBt(d.center * s));
        const int axis = std::clamp(d.axis, 0, 2);
        const float axisScale = s[axis];
        // A round section cannot become an ellipse, so the larger of the two cross scales wins:
        // for axis 1 and scale (2, 3, 0.5), the length takes 3 and the radius 2.
        const float radialScale = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        switch (d.kind) {
            case ShapePart::Kind::Box:
                inst.shape = std::make_unique<btBoxShape>(ToBt(d.size * s * 0.5f));
                break;
            case ShapePart::Kind::Sphere:
                inst.shape = std::make_unique<btSphereShape>(d.size.x * std::max({s.x, s.y, s.z}));
                break;
            case ShapePart::Kind::Capsule: {
                const float radius = d.size.x * radialScale;
                // Bullet's capsule height leaves out the round caps, while size.y includes them:
                // radius 0.5 and height 2 leave 1 straight. A height below the diameter gives 0,
                // which is a sphere.
                const float straight = std::max(0.0f, d.size.y * axisScale - 2.0f * radius);
                if (axis == 0) inst.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
                if (axis == 1) inst.shape = std::make_unique<btCapsuleShape>(radius, straight);
                if (axis == 2) inst.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
                break;
            }
            case ShapePart::Kind::Cylinder: {
                const float radius = d.size.x * radialScale;
                // Bullet takes half extents, with the half length in the slot of the cylinder's
                // axis.
                const float half = 0.5f * d.size.y * axisScale;
                if (axis == 0) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShapeX, 0>>(btVector3(half, radius, radius));
                }
                if (axis == 1) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShape, 1>>(btVector3(radius, half, radius));
                }
                if (axis == 2) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShapeZ, 2>>(btVector3(radius, radius, half));
                }
                break;
            }
            case ShapePart::Kind::Plane:
                if (onBody) {
                    LogWarning("PlaneCollider on a Rigidbody is ignored: planes are static geometry");
                    continue;
                }
                // The plane passes through the part's own origin facing its +y; the pose in
                // inst.local places and tilts it, and the size is not read.
                inst.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
                break;
            case ShapePart::Kind::Mesh: {
                if (onBody) {
                    LogWarning("MeshCollider on a Rigidbody is ignored: meshes are static geometry");
                    continue;
                }
                if (!d.mesh || d.mesh->indices.size() < 3) continue;
                for (std::uint32_t i : d.mesh->indices) inst.meshIndices.push_back(static_cast<int>(i));
                // Cuts a trailing incomplete triangle: 8 indices become 6.
                inst.meshIndices.resize(inst.meshIndices.size() / 3 * 3);
                for (const Vec3& v : d.mesh->vertices) {
                    inst.meshVertices.push_back(v.x * s.x);
                    inst.meshVertices.push_back(v.y * s.y);
                    inst.meshVertices.push_back(v.z * s.z);
                }
                // Bullet keeps pointers into these two vectors rather than copies, so they must be
                // complete by now and not be resized afterwards. Moving a vector keeps its
                // storage, so the pointers outlast a move of the instance.
                inst.meshData = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(inst.meshIndices.size() / 3), inst.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(d.mesh->vertices.size()), inst.meshVertices.data(), 3 * sizeof(btScalar));
                // The true argument asks for a bounds tree with quantized, smaller nodes.
                inst.shape = std::make_unique<btBvhTriangleMeshShape>(inst.meshData.get(), true);
                break;
            }
        }
        if (inst.shape) out.push_back(std::move(inst));
    }
    return out;
}

}  // namespace engine::detail
