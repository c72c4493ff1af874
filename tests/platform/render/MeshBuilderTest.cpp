// Geometry of the meshes built by code: sizes, vertex counts, normals that face
// outwards, extrusions along bent paths and merges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"

using namespace engine;

namespace {

// Builds small meshes through MeshBuilder, or by hand for Finish, and compares counts, bounds,
// normals, uvs and colours with numbers worked out from each shape. Everything runs on plain mesh
// data, with no engine or window. Two helpers carry most of the checking: one compares vectors
// component by component within a tolerance, the other walks the index list and tests winding
// against the stored normals. Each test makes its own meshes, so nothing is shared and the order
// of the tests does not matter.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// Every triangle's winding normal agrees with its vertices' normals, and
/// (for shapes around `centre`) points away from the centre.
void ExpectOutwardFacing(const Mesh& m, const Vec3& centre, bool checkOutwards = true) {
    // A failed ASSERT returns from this helper alone, so an invalid mesh is never indexed below,
    // while the calling test carries on.
    ASSERT_TRUE(m.IsValid());
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        const Vec3& b = m.positions[m.indices[t + 1]];
        const Vec3& c = m.positions[m.indices[t + 2]];
        // The right-hand rule gives the facing: corners (0,0,0), (0,0,1), (1,0,0) yield (0,1,0),
        // so they face up. The length is twice the triangle's area.
        const Vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction, and its dot products of about zero would fail
        // the strict checks below.
        if (glm::length(n) < 1e-8f) continue;
        // The first corner stands for the triangle. Smooth normals may lean away from the face, so
        // the dot product need only be positive, not 1.
        const Vec3 vertexNormal = m.normals[m.indices[t]];
        EXPECT_GT(glm::dot(n, vertexNormal), 0.0f) << "triangle " << t / 3 << " winds against its normal";
        if (checkOutwards) {
            // Measures from the centre to the triangle's centroid, which suits convex shapes
            // around an inner point. A flat sheet through the centre would give 0 and fail, hence
            // the switch.
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

}  // namespace

TEST(MeshBuilderTest, BoxHasSixFlatFacesOfTheGivenSize) {
    const MeshPtr box = MeshBuilder::Box({2.0f, 1.0f, 4.0f});
    // Six faces with four corners each: a box corner is stored three times because each of its
    // faces needs its own normal.
    EXPECT_EQ(box->VertexCount(), 24u);
    EXPECT_EQ(box->TriangleCount(), 12u);
    ExpectNear(box->GetBounds().min, {-1.0f, -0.5f, -2.0f});
    ExpectNear(box->GetBounds().max, {1.0f, 0.5f, 2.0f});
    ExpectOutwardFacing(*box, Vec3(0.0f));
    // Flat: each face's four vertices share one axis normal.
    for (size_t i = 0; i < box->VertexCount(); ++i) {
        const Vec3 n = glm::abs(box->normals[i]);
        // For a unit vector the absolute components add up to 1 only along an axis; a diagonal
        // such as (0.707, 0.707, 0) would give 1.414.
        EXPECT_NEAR(n.x + n.y + n.z, 1.0f, 1e-5f);
    }
}

TEST(MeshBuilderTest, PlaneIsAGridFacingUp) {
    const MeshPtr plane = MeshBuilder::Plane(10.0f, 4.0f, 5, 2);
    // 5 by 2 cells need 6 by 3 grid points, and each cell is split into two triangles.
    EXPECT_EQ(plane->VertexCount(), 6u * 3u);
    EXPECT_EQ(plane->TriangleCount(), 5u * 2u * 2u);
    ExpectNear(plane->GetBounds().min, {-5.0f, 0.0f, -2.0f});
    ExpectNear(plane->GetBounds().max, {5.0f, 0.0f, 2.0f});
    // The centre is put 1 m below the sheet so that "outwards" means up; a centre in the plane
    // itself would give a dot product of 0.
    ExpectOutwardFacing(*plane, Vec3(0.0f, -1.0f, 0.0f));
}

// One row of the table below: a mesh and the values expected of it. The bounds are checked as plus
// and minus halfSize, so a shape listed here has to be centred on the origin.
struct RoundShape {
    const char* name;
    MeshPtr mesh;
    size_t vertices;
    size_t triangles;
    Vec3 halfSize;
};

TEST(MeshBuilderTest, RoundShapesHaveExpectedCountsBoundsAndOutwardFaces) {
    // Smooth sides share normals between neighbours, but the ring repeats its first vertex, giving
    // 9 per ring for 8 sides. Flat sides take 4 vertices each, so 32. The sphere has 7 * 9 = 63
    // vertices and 96 - 16 = 80 triangles. With 8 sides the vertices land on the x and z axes, so
    // the bounds reach the full radius.
    const RoundShape shapes[] = {
        // sides (9 ring pairs) + two caps (centre + 9 each)
        {"smooth cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 8), 18 + 2 * 10, 16 + 2 * 8, {0.5f, 1.0f, 0.5f}},
        {"flat cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 8, false), 32 + 2 * 10, 16 + 2 * 8, {0.5f, 1.0f, 0.5f}},
        {"cone without top cap", MeshBuilder::Cone(1.0f, 0.0f, 3.0f, 8), 18 + 10, 16 + 8, {1.0f, 1.5f, 1.0f}},
        // (rings+1)(segments+1) vertices; poles have one triangle per segment
        {"sphere", MeshBuilder::Sphere(2.0f, 8, 6), 7 * 9, 8 * 2 * 6 - 2 * 8, {2.0f, 2.0f, 2.0f}},
    };
    for (const RoundShape& s : shapes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.mesh->VertexCount(), s.vertices);
        EXPECT_EQ(s.mesh->TriangleCount(), s.triangles);
        ExpectNear(s.mesh->GetBounds().max, s.halfSize, 1e-3f);
        ExpectNear(s.mesh->GetBounds().min, -s.halfSize, 1e-3f);
        ExpectOutwardFacing(*s.mesh, Vec3(0.0f));
    }
}

TEST(MeshBuilderTest, SmoothSphereNormalsPointFromTheCentreAndFlatOnesFollowFaces) {
    const MeshPtr smooth = MeshBuilder::Sphere(3.0f, 12, 8, true);
    for (size_t i = 0; i < smooth->VertexCount(); ++i) {
        ExpectNear(smooth->normals[i], glm::normalize(smooth->positions[i]), 1e-4f);
    }
    const MeshPtr flat = MeshBuilder::Sphere(3.0f, 12, 8, false);
    // Neighbouring flat faces need different normals, so no vertex is shared and each triangle
    // owns three.
    EXPECT_EQ(flat->VertexCount(), flat->TriangleCount() * 3);
    ExpectOutwardFacing(*flat, Vec3(0.0f));
}

TEST(MeshBuilderTest, RoadExtrusionFollowsABentPathAndFacesUp) {
    // A 4 m road along +z that turns 90 degrees to +x.
    const std::vector<Vec2> profile = {{-2.0f, 0.0f}, {2.0f, 0.0f}};
    const std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    // Vertices come out path point by path point, in profile order: 0 and 1 at the start, 2 and 3
    // at the corner, 4 and 5 at the end.
    const MeshPtr road = MeshBuilder::Extrude(profile, path);
    EXPECT_EQ(road->VertexCount(), 2u * 3u);
    EXPECT_EQ(road->TriangleCount(), 4u);
    ExpectOutwardFacing(*road, Vec3(0.0f), false);
    for (const Vec3& n : road->normals) ExpectNear(n, {0, 1, 0});
    // At the start the road spans x = -2..2 ("right" of +z is +x).
    ExpectNear(road->positions[0], {-2, 0, 0});
    ExpectNear(road->positions[1], {2, 0, 0});
    // The mitred corner keeps the road 4 m wide on both legs: its edges sit on the
    // lines 2 m either side of the centre line.
    ExpectNear(road->positions[2], {-2, 0, 12});
    // Heading along +x, "right" is -z, so the right edges x = 2 and z = 8 meet here. The corner
    // vertex lies 2.83 m from the centre line's corner, not 2 m, which is what keeps the width
    // constant.
    ExpectNear(road->positions[3], {2, 0, 8});
    // v runs along the path in metres.
    EXPECT_FLOAT_EQ(road->uvs[4].y, 20.0f);
}

TEST(MeshBuilderTest, ClosedProfileMakesAnOutwardTubeWithCapsWhicheverWayItWinds) {
    const std::vector<Vec2> clockwise = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    const std::vector<Vec2> counterClockwise(clockwise.rbegin(), clockwise.rend());
    const std::vector<Vec3> path = {{0, 0, -5}, {0, 0, 5}};
    MeshBuilder::ExtrudeOptions options;
    options.closedProfile = true;
    options.capEnds = true;
    // Both windings must pass the same checks, so a caller need not care about the order of a
    // closed profile's points.
    for (const auto* profile : {&clockwise, &counterClockwise}) {
        const MeshPtr beam = MeshBuilder::Extrude(*profile, path, options);
        EXPECT_EQ(beam->TriangleCount(), 4u * 2u + 2u * 2u);
        ExpectOutwardFacing(*beam, Vec3(0.0f));
        ExpectNear(beam->GetBounds().Size(), {1.0f, 1.0f, 10.0f});
    }
}

TEST(MeshBuilderTest, SmoothRoundProfileGivesRadialNormals) {
    std::vector<Vec2> circle;
    // The first point is not repeated at the end; closedProfile joins point 11 back to point 0.
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        circle.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    MeshBuilder::ExtrudeOptions options;
    options.closedProfile = true;
    options.smooth = true;
    // A pipe along +x at height 2.
    const MeshPtr pipe = MeshBuilder::Extrude(circle, {{0, 2, 0}, {4, 2, 0}, {8, 2, 0}}, options);
    ExpectOutwardFacing(*pipe, Vec3(4, 2, 0), false);
    for (size_t i = 0; i < pipe->VertexCount(); ++i) {
        const Vec3& p = pipe->positions[i];
        // The pipe runs along x, so a radial normal has no x part and depends only on the offset
        // from the axis at y = 2, z = 0.
        ExpectNear(pipe->normals[i], glm::normalize(Vec3(0, p.y - 2.0f, p.z)), 1e-3f);
    }
}

TEST(MeshBuilderTest, MergePlacesAndColoursPartsAndKeepsMirroredPartsFacingOut) {
    MeshBuilder::Part body{MeshBuilder::Box({1, 1, 1}), glm::translate(Mat4(1.0f), Vec3(0, 0.5f, 0)),
                           Vec4(1, 0, 0, 1)};
    // The scale applies first, then the move. Scaling x by -1 reverses the winding of each
    // triangle, so the merge has to turn the index order round or this box would face inwards.
    MeshBuilder::Part mirrored{MeshBuilder::Box({1, 1, 1}),
                               glm::translate(Mat4(1.0f), Vec3(3, 0.5f, 0)) * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)),
                               Vec4(0, 0, 1, 1)};
    // The default part adds nothing: 48 vertices and 24 triangles are exactly two boxes.
    const MeshPtr merged = MeshBuilder::Merge({body, mirrored, MeshBuilder::Part{}});
    EXPECT_EQ(merged->VertexCount(), 48u);
    EXPECT_EQ(merged->TriangleCount(), 24u);
    ExpectNear(merged->GetBounds().min, {-0.5f, 0.0f, -0.5f});
    ExpectNear(merged->GetBounds().max, {3.5f, 1.0f, 0.5f});
    EXPECT_EQ(merged->colours.front(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(merged->colours.back(), Vec4(0, 0, 1, 1));
    Mesh first;
    Mesh second;
    for (size_t t = 0; t < merged->indices.size(); t += 3) {
        // Parts are appended in order, so indices 0 to 23 belong to the first box. They are
        // separated because the outward check needs one centre per shape.
        const bool isFirst = merged->indices[t] < 24;
        Mesh& target = isFirst ? first : second;
        for (int k = 0; k < 3; ++k) {
            target.indices.push_back(static_cast<std::uint32_t>(target.positions.size()));
            target.positions.push_back(merged->positions[merged->indices[t + k]]);
            target.normals.push_back(merged->normals[merged->indices[t + k]]);
        }
    }
    // Only positions, normals and indices were copied; Finish fills in the other attributes so
    // that the helper's validity check can pass.
    first.Finish();
    second.Finish();
    ExpectOutwardFacing(first, {0, 0.5f, 0});
    ExpectOutwardFacing(second, {3, 0.5f, 0});
}

TEST(MeshBuilderTest, SpeckleVariesTrianglesWithinTheAmountAndRepeatsForASeed) {
    const auto speckled = [](std::uint32_t seed) {
        MeshPtr ground = MeshBuilder::Plane(10, 10, 4, 4);
        // Flat shading comes before the speckle, because corners shared between triangles could
        // not hold one shade per triangle.
        ground->MakeFlatShaded();
        ground->SetColour(Vec4(0.5f, 0.5f, 0.5f, 1.0f));
        MeshBuilder::Speckle(*ground, 0.1f, seed);
        return ground;
    };
    const MeshPtr a = speckled(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (size_t t = 0; t < a->indices.size(); t += 3) {
        const Vec4 c = a->colours[a->indices[t]];
        EXPECT_EQ(c, a->colours[a->indices[t + 2]]);  // one shade per triangle
        EXPECT_EQ(c.a, 1.0f);
        lowest = std::min(lowest, c.r);
        highest = std::max(highest, c.r);
    }
    // An amount of 0.1 scales the base grey of 0.5 by 0.9 to 1.1, giving 0.45 to 0.55; the extra
    // 1e-6 allows for float rounding.
    EXPECT_GE(lowest, 0.45f - 1e-6f);
    EXPECT_LE(highest, 0.55f + 1e-6f);
    // Without a minimum spread, a speckle that changed nothing would pass the range checks.
    EXPECT_GT(highest - lowest, 0.03f);
    EXPECT_EQ(speckled(7)->colours, a->colours);
    EXPECT_NE(speckled(8)->colours, a->colours);
}

TEST(MeshBuilderTest, FinishFillsMissingAttributesAndBumpsTheVersion) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    EXPECT_FALSE(m.IsValid());
    const auto before = m.Version();
    m.Finish();
    EXPECT_TRUE(m.IsValid());
    EXPECT_GT(m.Version(), before);
    ExpectNear(m.normals[0], {0, 1, 0});
    EXPECT_EQ(m.colours[2], Vec4(1.0f));
    // Index 7 points past the three vertices, and four indices no longer make whole triangles.
    m.indices.push_back(7);
    EXPECT_FALSE(m.IsValid());
}
