// Bullet shapes made from collider descriptions: sizes under a non-uniform
// scale, the axis of capsules and cylinders, and what a body may not carry.

#include <string>

#include "platform/physics/ContactProbe.h"

namespace physics_test {
namespace {

using engine::ShapePart;
using engine::detail::BuildShapes;

/// How far the shape reaches from its middle along each axis of its frame (its bounds' half size).
Vec3 Reach(const btCollisionShape& shape) {
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // Tight for these shapes: Bullet keeps their collision margin inside the size given.
    return engine::detail::FromBt((hi - lo) * 0.5f);
}

struct ShapeCase {
    const char* name;
    ShapePart::Kind kind;
    Vec3 size;
    int axis;
    Vec3 scale;
    int shapeType;
    Vec3 reach;  ///< the expected half size of the shape's bounds
};

// Under the scale (2, 3, 0.5), or mirrored (−2, 3, 0.5).
const ShapeCase kShapeCases[] = {
    {"BoxScalesAlongEachAxis", ShapePart::Kind::Box, Vec3(1.0f, 2.0f, 4.0f), 1, Vec3(2.0f, 3.0f, 0.5f), BOX_SHAPE_PROXYTYPE,
     Vec3(1.0f, 3.0f, 1.0f)},
    {"MirroredBoxIsTheSameBox", ShapePart::Kind::Box, Vec3(1.0f, 2.0f, 4.0f), 1, Vec3(-2.0f, 3.0f, 0.5f),
     BOX_SHAPE_PROXYTYPE, Vec3(1.0f, 3.0f, 1.0f)},
    {"SphereTakesTheLargestScale", ShapePart::Kind::Sphere, Vec3(0.5f), 1, Vec3(2.0f, 3.0f, 0.5f), SPHERE_SHAPE_PROXYTYPE,
     Vec3(1.5f)},
    // Radius 0.25 and height 2 along y: the radius by the larger scale across (2),
    // the height by 3 (6 m, caps included).
    {"CapsuleAlongY", ShapePart::Kind::Capsule, Vec3(0.25f, 2.0f, 0.0f), 1, Vec3(2.0f, 3.0f, 0.5f),
     CAPSULE_SHAPE_PROXYTYPE, Vec3(0.5f, 3.0f, 0.5f)},
    {"CapsuleAlongX", ShapePart::Kind::Capsule, Vec3(0.25f, 2.0f, 0.0f), 0, Vec3(2.0f, 3.0f, 0.5f),
     CAPSULE_SHAPE_PROXYTYPE, Vec3(2.0f, 0.75f, 0.75f)},
    // Shorter than its two caps: a sphere of its radius.
    {"CapsuleShorterThanItsCaps", ShapePart::Kind::Capsule, Vec3(0.5f, 0.5f, 0.0f), 2, Vec3(1.0f), CAPSULE_SHAPE_PROXYTYPE,
     Vec3(0.5f)},
    // A wheel: radius 0.4, 0.2 wide along x.
    {"CylinderAlongX", ShapePart::Kind::Cylinder, Vec3(0.4f, 0.2f, 0.0f), 0, Vec3(1.0f), CYLINDER_SHAPE_PROXYTYPE,
     Vec3(0.1f, 0.4f, 0.4f)},
    {"CylinderAlongZScaled", ShapePart::Kind::Cylinder, Vec3(0.4f, 0.2f, 0.0f), 2, Vec3(2.0f, 3.0f, 0.5f),
     CYLINDER_SHAPE_PROXYTYPE, Vec3(1.2f, 1.2f, 0.05f)},
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, HasTheSizeOfItsDescriptionUnderTheScale) {
    const ShapeCase& c = GetParam();
    ShapePart part;
    part.kind = c.kind;
    part.size = c.size;
    part.axis = c.axis;
    const auto shapes = BuildShapes({part}, c.scale, true);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].shape->getShapeType(), c.shapeType);
    const Vec3 reach = Reach(*shapes[0].shape);
    EXPECT_NEAR(reach.x, c.reach.x, 1e-4f);
    EXPECT_NEAR(reach.y, c.reach.y, 1e-4f);
    EXPECT_NEAR(reach.z, c.reach.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// A part's offset scales with the object; its rotation does not.
TEST(Shapes, APartsOffsetScalesWithTheObject) {
    ShapePart part;
    part.center = Vec3(1.0f, 1.0f, 1.0f);
    part.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f));
    const auto shapes = BuildShapes({part}, Vec3(2.0f, 3.0f, 0.5f), false);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_LT((shapes[0].local.getOrigin() - btVector3(2.0f, 3.0f, 0.5f)).length(), 1e-6f);
    EXPECT_NEAR(shapes[0].local.getRotation().getAngle(), glm::radians(90.0f), 1e-5f);
}

// Planes and meshes are static geometry: on a body they make no shape; a mesh
// without a whole triangle makes none anywhere.
TEST(Shapes, StaticOnlyShapesAreLeftOffBodies) {
    ShapePart plane;
    plane.kind = ShapePart::Kind::Plane;
    ShapePart mesh;
    mesh.kind = ShapePart::Kind::Mesh;
    auto triangle = std::make_shared<engine::TriangleMesh>();
    triangle->vertices = {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    triangle->indices = {0, 1, 2};
    mesh.mesh = triangle;
    ShapePart broken = mesh;
    auto twoIndices = std::make_shared<engine::TriangleMesh>(*triangle);
    twoIndices->indices = {0, 1};
    broken.mesh = twoIndices;

    EXPECT_EQ(BuildShapes({plane, mesh, broken}, Vec3(1.0f), true).size(), 0u);
    const auto placed = BuildShapes({plane, mesh, broken}, Vec3(1.0f), false);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].shape->getShapeType(), STATIC_PLANE_PROXYTYPE);
    EXPECT_EQ(placed[1].shape->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
}

}  // namespace
}  // namespace physics_test
