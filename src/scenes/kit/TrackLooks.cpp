/*
 * Builds the visible track and stations as meshes that follow a centre line. The line is sampled
 * into points and flat cross-sections are extruded along them for ballast, rails, platforms and
 * canopies, while repeated parts such as sleepers, canopy posts and lamp bulbs are instances of
 * one mesh placed at regular distances. A cross-section's x runs across the track and its y is
 * height above the rails' tops, so the shared height and edge constants keep the separate pieces
 * aligned. The station function draws its platform first and fits the canopy, house and lamps
 * around it.
 */
#include "scenes/kit/TrackLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"

namespace game::kit {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kSleeperSpacing = 0.75f;

MeshBuilder::ExtrudeOptions Closed() { return SolidExtrusion(); }

/// The profile of a slab between `a` and `b` metres out on the side of `sign`, from `bottom` to `top`.
std::vector<Vec2> Slab(float sign, float a, float b, float bottom, float top) {
    // Multiplying by a sign of −1 swaps near and far, so the two are sorted to keep the corners in
    // the same winding on both sides. Distances 1.55 and 6.05 on the negative side give lo = −6.05
    // and hi = −1.55.
    const float lo = std::min(sign * a, sign * b), hi = std::max(sign * a, sign * b);
    return {{lo, bottom}, {hi, bottom}, {hi, top}, {lo, top}};
}

}  // namespace

MeshBuilder::ExtrudeOptions SolidExtrusion() {
    MeshBuilder::ExtrudeOptions solid;
    solid.closedProfile = true;
    solid.capEnds = true;
    return solid;
}

std::vector<Vec3> LinePoints(const TrackPath& path, float from, float to, float step, float height) {
    std::vector<Vec3> points;
    // Rounding up keeps every piece no longer than `step`, and the pieces come out equal: 10 m at
    // a step of 4 gives 3 pieces of 3.33 m, so 4 points. At least one piece is made, so even an
    // empty range yields two points. `step` must be positive.
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
    for (int i = 0; i <= n; ++i) {
        points.push_back(path.PoseAt(from + (to - from) * static_cast<float>(i) / n).position + Vec3(0, height, 0));
    }
    return points;
}

void LayTrack(engine::Scene& scene, GameObject* parent, const TrackPath& path, float from, float depth) {
    const std::vector<Vec3> line = LinePoints(path, from, path.Length(), TrackPath::kChordLength);
    // The lower corners go 1 cm under the ground so that no gap shows along the foot of the slope.
    const std::vector<Vec2> ballast = {
        {-2.2f, kGroundY - 0.01f - depth}, {-1.35f, -0.1f - depth}, {1.35f, -0.1f - depth}, {2.2f, kGroundY - 0.01f - depth}};
    AddMesh(scene, "Ballast", parent, MeshBuilder::Extrude(ballast, line), Vec4(0.58f, 0.55f, 0.50f, 1.0f));
    // The rails stand 0.55 m out, the same as the default wheel offset in TrainPhysics, and taper
    // from 10 cm at the foot to 8 cm at the top. They take no account of `depth`, as wheels roll
    // at the same height on every line.
    for (float x : {-0.55f, 0.55f}) {
        const std::vector<Vec2> rail = {{x - 0.05f, -0.14f}, {x + 0.05f, -0.14f}, {x + 0.04f, 0.0f}, {x - 0.04f, 0.0f}};
        AddMesh(scene, "Rail", parent, MeshBuilder::Extrude(rail, line, Closed()), Vec4(0.50f, 0.47f, 0.45f, 1.0f));
    }
    GameObject* sleepers = scene.CreateObject("Sleepers", parent);
    auto* inst = sleepers->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Box(Vec3(2.3f, 0.1f, 0.24f)), Paint());
    for (float d = from + 0.3f; d < path.Length(); d += kSleeperSpacing) {
        const TrackPose p = path.PoseAt(d);
        // At depth 0 a sleeper spans −0.18 to −0.08, so it shows 2 cm above the ballast's top at
        // −0.1 and the rail's foot at −0.14 is sunk into it. Sleepers go down by half of `depth`:
        // 5 mm for a branch.
        inst->Add(p.position + Vec3(0.0f, -0.13f - 0.5f * depth, 0.0f), p.Rotation(), Vec3(1.0f),
                  Vec4(0.42f, 0.31f, 0.22f, 1.0f));
    }
}

void Platform(engine::Scene& scene, GameObject* parent, const TrackPath& path, float from, float to, TrackSide side) {
    const float sign = SideSign(side);
    const std::vector<Vec3> line = LinePoints(path, from, to, 4.0f);
    AddMesh(scene, "Platform", parent,
            MeshBuilder::Extrude(Slab(sign, kPlatformEdge, kPlatformEdge + kPlatformWidth, kGroundY, kPlatformHeight),
                                 line, Closed()),
            Vec4(0.78f, 0.76f, 0.72f, 1.0f));
    // The strip starts at the deck's top and rises 3 cm, so its upper face does not share a plane
    // with the deck's and flicker.
    AddMesh(scene, "PlatformEdge", parent,
            MeshBuilder::Extrude(
                Slab(sign, kPlatformEdge, kPlatformEdge + 0.35f, kPlatformHeight, kPlatformHeight + 0.03f), line,
                Closed()),
            Vec4(0.95f, 0.82f, 0.15f, 1.0f));
}

// The post stands on the platform's deck, 0.5 m in from the edge. The panels are stacked towards
// local −z, with front faces at −0.10, −0.15 and −0.18, so each smaller one shows in front of the
// larger one behind it.
GameObject* StopBoard(engine::Scene& scene, GameObject* parent, const TrackPath& path, float at, TrackSide side) {
    GameObject* board = scene.CreateObject("StopBoard", parent);
    const TrackPose pose = path.PoseAt(at);
    board->GetTransform().SetPositionAndRotation(path.Beside(at, SideSign(side) * (kPlatformEdge + 0.5f), kPlatformHeight),
                                                 pose.Upright());
    // The board faces back along the line, towards the driver who comes.
    auto* mesh = board->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Merge({
            {MeshBuilder::Cylinder(0.08f, 3.0f, 8), At(Vec3(0, 1.5f, 0)), Vec4(0.30f, 0.32f, 0.36f, 1.0f)},
            {MeshBuilder::Box(Vec3(1.3f, 1.3f, 0.08f)), At(Vec3(0, 3.2f, -0.06f)), Vec4(0.86f, 0.16f, 0.14f, 1.0f)},
            {MeshBuilder::Box(Vec3(1.0f, 1.0f, 0.06f)), At(Vec3(0, 3.2f, -0.12f)), Vec4(1.0f)},
            {MeshBuilder::Box(Vec3(0.7f, 0.16f, 0.04f)), At(Vec3(0, 3.2f, -0.16f)), Vec4(0.12f, 0.12f, 0.14f, 1.0f)},
        }),
        Paint());
    mesh->SetCastsBlobShadow(true);
    return board;
}

GameObject* StationLook(engine::Scene& scene, GameObject* parent, const std::string& name, const TrackPath& path,
                        float at, float length, TrackSide side, bool endStation) {
    GameObject* station = scene.CreateObject(name, parent);
    const float sign = SideSign(side);
    const float from = at - 0.5f * length;
    const float to = at + 0.5f * length;
    Platform(scene, station, path, from, to, side);

    // Canopy on posts over the middle of the platform, and the station house behind it.
    const float canopyFrom = at - 0.3f * length;
    const float canopyTo = at + 0.3f * length;
    const float postX = sign * (kPlatformEdge + 0.62f * kPlatformWidth);
    GameObject* posts = scene.CreateObject("CanopyPosts", station);
    auto* inst = posts->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Cylinder(0.12f, 3.4f, 10), Paint());
    // The extra 0.1 m keeps the last post when rounding puts it just past the canopy's end. A 100
    // m station has a 60 m canopy with 8 posts, the last one 56 m along. Each post reaches 4.4 m,
    // 5 cm into the roof's underside at 4.35 m.
    for (float d = canopyFrom; d <= canopyTo + 0.1f; d += 8.0f) {
        inst->Add(path.Beside(d, postX, kPlatformHeight + 1.7f), engine::QuatIdentity(), Vec3(1.0f),
                  Vec4(0.30f, 0.32f, 0.36f, 1.0f));
    }
    const float c0 = sign * (kPlatformEdge + 0.1f), c1 = sign * (kPlatformEdge + kPlatformWidth + 0.3f);
    // The corners are sorted by x as in Slab, so the extra 0.5 m has to change corner with the
    // side. It goes to the edge away from the track either way, and the roof slopes down towards
    // the rails.
    const std::vector<Vec2> roof = {{std::min(c0, c1), kPlatformHeight + 3.35f},
                                    {std::max(c0, c1), kPlatformHeight + 3.35f},
                                    {std::max(c0, c1), kPlatformHeight + 3.55f + (sign > 0 ? 0.5f : 0.0f)},
                                    {std::min(c0, c1), kPlatformHeight + 3.55f + (sign > 0 ? 0.0f : 0.5f)}};
    const std::vector<Vec3> roofLine = LinePoints(path, canopyFrom - 1.0f, canopyTo + 1.0f, 4.0f);
    AddMesh(scene, "Canopy", station, MeshBuilder::Extrude(roof, roofLine, Closed()),
            endStation ? Vec4(0.75f, 0.22f, 0.18f, 1.0f) : Vec4(0.20f, 0.42f, 0.62f, 1.0f), true);

    const TrackPose mid = path.PoseAt(at);
    GameObject* house = scene.CreateObject("StationHouse", station);
    house->GetTransform().SetPositionAndRotation(
        path.Beside(at, sign * (kPlatformEdge + kPlatformWidth + 5.0f), kGroundY), mid.Upright());
    // The house grows with the station up to 24 m: a 60 m station gets 21 m, and from about 69 m
    // on the limit applies. The window and sign bands below are slightly wider than the walls so
    // that they stand out from them.
    const float houseLength = std::min(24.0f, 0.35f * length);
    auto* body = house->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Merge({
            {MeshBuilder::Box(Vec3(9.0f, 6.0f, houseLength)), At(Vec3(0, 3.0f, 0)), Vec4(0.93f, 0.86f, 0.72f, 1.0f)},
            {MeshBuilder::Box(Vec3(9.6f, 0.5f, houseLength + 0.6f)), At(Vec3(0, 6.2f, 0)),
             Vec4(0.55f, 0.24f, 0.18f, 1.0f)},
            {MeshBuilder::Box(Vec3(9.1f, 1.4f, 0.9f * houseLength)), At(Vec3(0, 3.6f, 0)),
             Vec4(0.30f, 0.40f, 0.50f, 1.0f)},
            {MeshBuilder::Box(Vec3(9.15f, 1.3f, 0.5f * houseLength)), At(Vec3(0, 5.3f, 0)),
             endStation ? Vec4(0.15f, 0.35f, 0.70f, 1.0f) : Vec4(0.20f, 0.55f, 0.30f, 1.0f)},
        }),
        Paint());
    body->SetCastsBlobShadow(true);
    // Lamp posts with glowing lamps along the platform.
    GameObject* lamps = scene.CreateObject("PlatformLamps", station);
    auto lampMaterial = engine::Material::Lit(Vec4(1.0f, 0.95f, 0.75f, 1.0f));
    lampMaterial->emissive = Vec3(0.9f, 0.85f, 0.6f);
    auto* bulbs = lamps->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Sphere(0.22f, 10, 6), lampMaterial);
    for (float d = from + 6.0f; d < to - 3.0f; d += 16.0f) {
        // No lamps under the canopy or within 4 m of its ends. On a 100 m platform the candidates
        // are at 6, 22, 38, 54, 70 and 86 m; the canopy covers 20 to 80 m, so only those at 6 and
        // 86 m remain.
        if (d > canopyFrom - 4.0f && d < canopyTo + 4.0f) continue;
        const Vec3 base = path.Beside(d, sign * (kPlatformEdge + 1.4f), kPlatformHeight);
        AddMesh(scene, "LampPost", lamps, MeshBuilder::Cylinder(0.07f, 3.2f, 8), Vec4(0.25f, 0.27f, 0.30f, 1.0f))
            ->GetTransform()
            .SetPosition(base + Vec3(0, 1.6f, 0));
        bulbs->Add(base + Vec3(0, 3.3f, 0));
    }
    return station;
}

}  // namespace game::kit
