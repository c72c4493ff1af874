#include "scenes/garage/GarageShed.h"

#include <cmath>
#include <string>

#include "meta/CenterBaseRotation.h"
#include "meta/SelectionTrainScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "scenes/garage/GarageCatalogue.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/kit/Paint.h"
#include "scenes/kit/TrackLooks.h"
#include "level/TrackPath.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

/// Stall i stands at heading kFirstStall + i × kStallStep degrees (0 along +z, turning right).
constexpr float kFirstStall = -80.0f;
constexpr float kStallStep = 20.0f;
/// Radii, metres: the turntable pit, the shed's open front, its back wall, the exhibits' centres.
constexpr float kPitRadius = 11.0f;
constexpr float kFrontRadius = 15.0f;
constexpr float kBackRadius = 30.0f;
constexpr float kExhibitRadius = 22.0f;
/// Heights, metres: the doorways' lintel, the roof's front and back edges.
constexpr float kLintelBottom = 6.4f;
constexpr float kRoofFront = 7.7f;
constexpr float kRoofBack = 9.4f;
/// Ends of the shed's arc, degrees.
constexpr float kShedFrom = kFirstStall - kStallStep * 0.5f - 2.0f;
constexpr float kShedTo = -kShedFrom;

/// The front-view point of an exhibit (its local frame: front towards +z) and the point it looks at.
const Vec3 kFrontView{2.0f, 3.3f, 13.5f};
const Vec3 kEngineTarget{0.0f, 0.0f, -0.5f};

const Vec4 kBrick{0.66f, 0.30f, 0.22f, 1.0f};
const Vec4 kBrickDark{0.52f, 0.23f, 0.18f, 1.0f};
const Vec4 kStone{0.80f, 0.76f, 0.68f, 1.0f};
const Vec4 kRoof{0.28f, 0.31f, 0.36f, 1.0f};
const Vec4 kConcrete{0.62f, 0.62f, 0.60f, 1.0f};
const Vec4 kYard{0.50f, 0.55f, 0.42f, 1.0f};
const Vec4 kPit{0.36f, 0.36f, 0.38f, 1.0f};
const Vec4 kIron{0.18f, 0.19f, 0.21f, 1.0f};
const Vec4 kGirder{0.20f, 0.36f, 0.52f, 1.0f};
const Vec4 kGlass{0.62f, 0.76f, 0.86f, 1.0f};
const Vec4 kWood{0.55f, 0.40f, 0.26f, 1.0f};

float Radians(float degrees) { return degrees * engine::kDegToRad; }

/// The point `radius` metres out along heading `degrees`, `height` up.
Vec3 Polar(float degrees, float radius, float height = 0.0f) {
    const float a = Radians(degrees);
    return Vec3(std::sin(a) * radius, height, std::cos(a) * radius);
}

/// Points of the arc at `radius` from `from` to `to` degrees, about every two degrees.
std::vector<Vec3> Arc(float radius, float from, float to) {
    std::vector<Vec3> points;
    const int steps = static_cast<int>(std::ceil((to - from) / 2.0f));
    for (int s = 0; s <= steps; ++s) points.push_back(Polar(from + (to - from) * static_cast<float>(s) / steps, radius));
    return points;
}

/// A closed profile (x outwards from the arc is negative, y up) swept along the
/// shed's front arc from one end of the shed to the other.
engine::MeshPtr AlongShed(const std::vector<Vec2>& profile) {
    MeshBuilder::ExtrudeOptions options;
    options.closedProfile = true;
    options.capEnds = true;
    return MeshBuilder::Extrude(profile, Arc(kFrontRadius, kShedFrom, kShedTo), options);
}

/// A profile box from `x0` to `x1` (outwards negative) and `y0` to `y1`.
std::vector<Vec2> Slab(float x0, float x1, float y0, float y1) {
    return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
}

/// Ground of the yard, the shed's floor, the turntable's pit and rim.
void BuildGround(engine::Scene& scene, GameObject* root) {
    auto yard = MeshBuilder::Plane(260.0f, 260.0f, 26, 26);
    MeshBuilder::Speckle(*yard, 0.06f, 7);
    kit::AddMesh(scene, "Yard", root, yard, kYard)->GetTransform().SetLocalPosition(Vec3(0.0f, kit::kGroundY - 0.02f, 0.0f));
    const float depth = kBackRadius - kFrontRadius + 1.0f;
    kit::AddMesh(scene, "ShedFloor", root, AlongShed(Slab(-depth, 1.0f, kit::kGroundY - 0.02f, kit::kGroundY + 0.01f)),
                 kConcrete);
    kit::AddMesh(scene, "PitRim", root, MeshBuilder::Cylinder(kPitRadius + 0.6f, 0.06f, 48), kStone)
        ->GetTransform()
        .SetLocalPosition(Vec3(0.0f, kit::kGroundY, 0.0f));
    kit::AddMesh(scene, "Pit", root, MeshBuilder::Cylinder(kPitRadius, 0.08f, 48), kPit)
        ->GetTransform()
        .SetLocalPosition(Vec3(0.0f, kit::kGroundY + 0.01f, 0.0f));
    // A ring rail the bridge's wheels run on.
    kit::AddMesh(scene, "PitRail", root, MeshBuilder::Cylinder(kPitRadius - 0.4f, 0.1f, 48, true, false), kIron)
        ->GetTransform()
        .SetLocalPosition(Vec3(0.0f, kit::kGroundY + 0.06f, 0.0f));
}

/// The roundhouse: back wall with windows, front pillars and lintel, side walls and the roof.
void BuildShed(engine::Scene& scene, GameObject* root) {
    GameObject* shed = scene.CreateObject("Roundhouse", root);
    const float depth = kBackRadius - kFrontRadius;
    kit::AddMesh(scene, "BackWall", shed, AlongShed(Slab(-depth - 0.7f, -depth, kit::kGroundY, kRoofBack)), kBrick);
    kit::AddMesh(scene, "Lintel", shed, AlongShed(Slab(-0.6f, 0.6f, kLintelBottom, kRoofFront + 0.2f)), kBrickDark);
    kit::AddMesh(scene, "Cornice", shed, AlongShed(Slab(-0.8f, 0.8f, kRoofFront + 0.2f, kRoofFront + 0.45f)), kStone);
    // The roof rises from the front to the back wall in one slope.
    kit::AddMesh(scene, "Roof", shed,
                 AlongShed({Vec2(-depth - 1.0f, kRoofBack), Vec2(1.2f, kRoofFront + 0.3f), Vec2(1.2f, kRoofFront + 0.7f),
                            Vec2(-depth - 1.0f, kRoofBack + 0.4f)}),
                 kRoof);

    std::vector<MeshBuilder::Part> pillars;
    std::vector<MeshBuilder::Part> windows;
    const auto pillar = MeshBuilder::Box(Vec3(0.8f, kRoofFront - kit::kGroundY, 0.9f));
    const auto pane = MeshBuilder::Box(Vec3(4.2f, 2.6f, 0.2f));
    const auto mullion = MeshBuilder::Box(Vec3(0.18f, 2.6f, 0.26f));
    for (int i = 0; i <= GarageCatalogue::kCount; ++i) {
        const float between = kFirstStall + kStallStep * (static_cast<float>(i) - 0.5f);
        const engine::Mat4 turn = glm::rotate(engine::Mat4(1.0f), Radians(between), Vec3(0, 1, 0));
        pillars.push_back({pillar, kit::At(Polar(between, kFrontRadius, (kRoofFront + kit::kGroundY) * 0.5f)) * turn, kBrickDark});
        // Partition piers between the stalls at the back.
        pillars.push_back({MeshBuilder::Box(Vec3(0.8f, kRoofBack - 1.0f, 3.0f)),
                           kit::At(Polar(between, kBackRadius - 1.8f, (kRoofBack - 1.0f) * 0.5f + kit::kGroundY)) * turn,
                           kBrickDark});
        if (i == GarageCatalogue::kCount) break;
        const float stall = kFirstStall + kStallStep * static_cast<float>(i);
        const engine::Mat4 face = glm::rotate(engine::Mat4(1.0f), Radians(stall), Vec3(0, 1, 0));
        const Vec3 at = Polar(stall, kBackRadius - 0.1f, 4.6f);
        windows.push_back({pane, kit::At(at) * face, kGlass});
        for (float x : {-1.4f, 0.0f, 1.4f}) {
            windows.push_back({mullion, kit::At(at) * face * kit::At(Vec3(x, 0.0f, 0.0f)), kWood});
        }
    }
    kit::AddMesh(scene, "Pillars", shed, MeshBuilder::Merge(pillars), Vec4(1.0f));
    kit::AddMesh(scene, "Windows", shed, MeshBuilder::Merge(windows), Vec4(1.0f));
    // The yard's outer wall closes the circle behind the turntable, so the view
    // past the shed's ends meets brick, not open country.
    MeshBuilder::ExtrudeOptions closed;
    closed.closedProfile = true;
    closed.capEnds = true;
    kit::AddMesh(scene, "YardWall", shed,
                 MeshBuilder::Extrude(Slab(-0.7f, 0.0f, kit::kGroundY, kRoofBack - 0.8f),
                                      Arc(kBackRadius + 0.35f, kShedTo, 360.0f + kShedFrom), closed),
                 kBrick);
    for (float end : {kShedFrom, kShedTo}) {
        GameObject* wall = kit::AddMesh(scene, end < 0 ? "SideWallLeft" : "SideWallRight", shed,
                                        MeshBuilder::Box(Vec3(0.7f, kRoofBack - kit::kGroundY, depth + 1.0f)), kBrick);
        wall->GetTransform().SetLocalPosition(Polar(end, (kFrontRadius + kBackRadius) * 0.5f, (kRoofBack + kit::kGroundY) * 0.5f));
        wall->GetTransform().SetLocalEulerAngles(Vec3(0.0f, end, 0.0f));
    }
}

/// The turntable's bridge: a girder deck with its track, a cabin at one end; it turns.
GameObject* BuildTurntable(engine::Scene& scene, GameObject* root) {
    GameObject* bridge = scene.CreateObject("CenterBase", root);
    const float length = kPitRadius * 2.0f - 0.6f;
    std::vector<MeshBuilder::Part> parts;
    parts.push_back({MeshBuilder::Box(Vec3(3.6f, 0.35f, length)), kit::At(Vec3(0.0f, -0.42f, 0.0f)), kGirder});
    for (float x : {-1.9f, 1.9f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.25f, 0.9f, length)), kit::At(Vec3(x, -0.35f, 0.0f)), kGirder});
        parts.push_back({MeshBuilder::Box(Vec3(0.08f, 0.08f, length)), kit::At(Vec3(x, 0.65f, 0.0f)), kIron});
        for (float z = -length * 0.5f + 0.5f; z < length * 0.5f; z += 2.5f) {
            parts.push_back({MeshBuilder::Box(Vec3(0.08f, 0.6f, 0.08f)), kit::At(Vec3(x, 0.35f, z)), kIron});
        }
    }
    for (float z = -length * 0.5f + 0.4f; z < length * 0.5f; z += 0.65f) {
        parts.push_back({MeshBuilder::Box(Vec3(2.5f, 0.14f, 0.24f)), kit::At(Vec3(0.0f, -0.2f, z)), kWood});
    }
    for (float x : {-0.75f, 0.75f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.08f, 0.14f, length)), kit::At(Vec3(x, -0.07f, 0.0f)), kIron});
    }
    // The operator's cabin at one end, and the centre pivot.
    parts.push_back({MeshBuilder::Box(Vec3(1.6f, 2.2f, 1.8f)), kit::At(Vec3(2.9f, 0.75f, length * 0.5f - 1.3f)), Vec4(0.86f, 0.22f, 0.18f, 1.0f)});
    parts.push_back({MeshBuilder::Box(Vec3(1.9f, 0.2f, 2.1f)), kit::At(Vec3(2.9f, 1.95f, length * 0.5f - 1.3f)), kRoof});
    parts.push_back({MeshBuilder::Box(Vec3(0.05f, 0.8f, 1.0f)), kit::At(Vec3(2.08f, 1.1f, length * 0.5f - 1.3f)), kGlass});
    parts.push_back({MeshBuilder::Cylinder(0.9f, 0.3f, 20), kit::At(Vec3(0.0f, -0.55f, 0.0f)), kIron});
    kit::AddMesh(scene, "Bridge", bridge, MeshBuilder::Merge(parts), Vec4(1.0f), true);
    bridge->AddComponent<CenterBaseRotation>()->f_RotationSpeed = 10.0f;
    return bridge;
}

/// Stall `index`: its track, the lamp over it and the exhibit with its two camera points.
SelectionTrainScript* BuildStall(engine::Scene& scene, GameObject* root, int index) {
    const float heading = kFirstStall + kStallStep * static_cast<float>(index);
    GameObject* exhibit = scene.CreateObject("Exhibit" + std::to_string(index + 1), root);
    exhibit->GetTransform().SetLocalPosition(Polar(heading, kExhibitRadius));
    exhibit->GetTransform().SetLocalEulerAngles(Vec3(0.0f, heading + 180.0f, 0.0f));

    // The stall track runs from the pit's edge to the buffer at the back wall.
    const float nearEnd = kExhibitRadius - kPitRadius;
    const float farEnd = kBackRadius - kExhibitRadius - 2.5f;
    kit::LayTrack(scene, exhibit, TrackPath(TrackPose{Vec3(0.0f, 0.0f, nearEnd), engine::kPi}).Straight(nearEnd + farEnd));
    std::vector<MeshBuilder::Part> buffer;
    buffer.push_back({MeshBuilder::Box(Vec3(2.6f, 0.5f, 0.5f)), kit::At(Vec3(0.0f, 0.9f, -farEnd)), Vec4(0.85f, 0.15f, 0.12f, 1.0f)});
    for (float x : {-0.85f, 0.85f}) {
        buffer.push_back({MeshBuilder::Cylinder(0.18f, 0.5f, 10), kit::At(Vec3(x, 0.95f, -farEnd + 0.45f)) *
                                                                      glm::rotate(engine::Mat4(1.0f), Radians(90.0f), Vec3(1, 0, 0)),
                          kIron});
        buffer.push_back({MeshBuilder::Box(Vec3(0.3f, 1.0f, 0.3f)), kit::At(Vec3(x, 0.4f, -farEnd - 0.2f)), kIron});
    }
    kit::AddMesh(scene, "BufferStop", exhibit, MeshBuilder::Merge(buffer), Vec4(1.0f));

    LocomotiveLooks::BuildModel(scene, exhibit, index, 0, "Train");

    // A lamp hangs under the roof over the locomotive's front.
    GameObject* lamp = scene.CreateObject("StallLamp", exhibit);
    lamp->GetTransform().SetLocalPosition(Vec3(0.0f, 6.6f, 3.5f));
    kit::AddMesh(scene, "LampShade", lamp, MeshBuilder::Cone(0.7f, 0.18f, 0.45f, 12), kIron);
    GameObject* bulb = scene.CreateObject("LampBulb", lamp);
    bulb->GetTransform().SetLocalPosition(Vec3(0.0f, -0.2f, 0.0f));
    bulb->AddComponent<engine::MeshRenderer>(MeshBuilder::Sphere(0.22f, 10, 6), kit::Glow(Vec3(1.0f, 0.9f, 0.6f)));

    GameObject* front = scene.CreateObject("TrainFrontViewCameraPos", exhibit);
    front->GetTransform().SetLocalPosition(kFrontView);
    GameObject* look = scene.CreateObject("TrainEngineTarget", exhibit);
    look->GetTransform().SetLocalPosition(kEngineTarget);
    auto* script = exhibit->AddComponent<SelectionTrainScript>();
    script->TrainFrontViewCameraPos = front;
    script->TrainEngineTarget = look;
    return script;
}

}  // namespace

GarageShed BuildGarageShed(engine::Scene& scene) {
    kit::SkyLook sky;
    sky.fogStart = 60.0f;
    sky.fogEnd = 260.0f;
    sky.ambientSky = Vec3(0.70f, 0.71f, 0.76f);
    sky.ambientGround = Vec3(0.50f, 0.46f, 0.42f);
    sky.sunAngles = Vec3(55.0f, 0.0f, 0.0f);
    kit::BuildSky(scene, sky);

    GarageShed shed;
    GameObject* root = scene.CreateObject("Garage");
    BuildGround(scene, root);
    BuildShed(scene, root);
    shed.turntable = BuildTurntable(scene, root);
    for (int i = 0; i < GarageCatalogue::kCount; ++i) shed.exhibits.push_back(BuildStall(scene, root, i));

    shed.overview = scene.CreateObject("_StaticPos", root);
    shed.overview->GetTransform().SetLocalPosition(Vec3(0.0f, 15.0f, -12.0f));
    shed.overviewTarget = scene.CreateObject("GarageCentre", root);
    shed.overviewTarget->GetTransform().SetLocalPosition(Vec3(0.0f, 2.0f, 14.0f));
    return shed;
}

}  // namespace game
