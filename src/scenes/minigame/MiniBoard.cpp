/*
 * Turns a parsed mini-level into scene objects. BuildMiniBoard makes one "Board" root and, the
 * camera apart, its helpers hang what they make under it. A place on the board is a line index
 * plus a distance along that line, which PathOf and PoseAt turn into a position and a heading.
 * Looks are put together from mesh parts, while colliders and gameplay components sit on the
 * objects themselves. The switch and signal managers and the hint go back to the caller as
 * pointers, so that the HUD and the autopilot can be wired to them.
 */
#include "scenes/minigame/MiniBoard.h"

#include <cmath>
#include <memory>

#include "core/SceneIds.h"
#include "minigame/AI_Spawn.h"
#include "minigame/HeldInPlace.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwitchCollision.h"
#include "minigame/SwithchManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"
#include "minigame/RailGuide.h"
#include "scenes/minigame/ToyTrains.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kTrackWidth = 1.0f;
// Height of the bed's top. Grooves and route markers are stacked on this value and move with it;
// the boxes in RoutePiece use a 0.07 of their own and have to be changed by hand.
constexpr float kTrackHeight = 0.07f;
/// Length of a switch's route pieces past the points, and of the trunk before them.
constexpr float kSwitchRouteLength = 3.0f;
constexpr float kSwitchTrunkLength = 2.0f;
/// A signal's volume: this long on the track, ending at the signal.
constexpr float kSignalVolumeLength = 1.2f;
// Measured from the centre line. Half the track is 0.5 and the signal's foot has a radius of 0.3,
// so the foot begins 0.75 out and leaves 0.25 free beside the bed.
constexpr float kSignalPostOffset = 1.05f;
/// Length of the paper tunnels the trains come out of and leave through.
constexpr float kExitTunnel = 13.0f;

const Vec4 kWood{0.86f, 0.68f, 0.45f, 1.0f};
const Vec4 kGroove{0.55f, 0.40f, 0.25f, 1.0f};
const Vec4 kTable{0.55f, 0.36f, 0.22f, 1.0f};
const Vec4 kMat{0.56f, 0.78f, 0.45f, 1.0f};
const Vec4 kRoute{1.0f, 0.86f, 0.20f, 1.0f};

// The last corner of the profile joins the first and both ends are covered, so the extruded pieces
// are solid bodies and not open ribbons.
MeshBuilder::ExtrudeOptions Closed() {
    MeshBuilder::ExtrudeOptions o;
    o.closedProfile = true;
    o.capEnds = true;
    return o;
}

// The corners run counter-clockwise from the bottom left, x across the track and y up. The roof
// profile in BuildHouse keeps the same order.
std::vector<Vec2> Strip(float left, float right, float bottom, float top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// `line` must be a valid index, as nothing checks it here: a negative one would become a huge
// index in the cast. The reference points into the network, so it must not outlive it.
const ToyLine& PathOf(const MiniLevelData& level, int line) { return level.network->lines[static_cast<size_t>(line)].path; }

/// A toy wooden track along `path` from `from` to `to`: the bed and its two grooves.
void AddTrack(std::vector<MeshBuilder::Part>& beds, std::vector<MeshBuilder::Part>& grooves, const ToyLine& path,
              float from, float to, float lift) {
    // One set of samples serves the bed and both grooves, so all three follow the same corners in
    // a bend and the grooves cannot drift off the wood.
    const std::vector<Vec3> points = path.Points(from, to, 0.25f);
    MeshBuilder::Part bed;
    // Only the top rises with `lift`. The bottom stays at 0, so a lifted bed gets thicker and does
    // not float.
    bed.mesh = MeshBuilder::Extrude(Strip(-0.5f * kTrackWidth, 0.5f * kTrackWidth, 0.0f, kTrackHeight + lift), points,
                                    Closed());
    bed.colour = kWood;
    beds.push_back(bed);
    // The grooves are not cut into the wood. Each is a dark strip laid on top, from 0.19 to 0.29
    // off the centre line, and its height of 0.006 keeps it from sharing a plane with the bed,
    // which would flicker.
    for (float x : {-0.24f, 0.24f}) {
        MeshBuilder::Part g;
        g.mesh = MeshBuilder::Extrude(Strip(x - 0.05f, x + 0.05f, kTrackHeight + lift, kTrackHeight + lift + 0.006f),
                                      points, Closed());
        g.colour = kGroove;
        grooves.push_back(g);
    }
}

// The layers are kept slightly apart so that they do not fight for the same depth: the table's top
// is at -0.52 + 0.5 = -0.02, the mat at -0.015 and the track starts at 0.
void BuildTable(engine::Scene& scene, GameObject* root) {
    kit::AddMesh(scene, "Table", root, MeshBuilder::Box(Vec3(90.0f, 1.0f, 64.0f)), kTable)
        ->GetTransform()
        .SetLocalPosition(Vec3(0.0f, -0.52f, 0.0f));
    engine::MeshPtr mat = MeshBuilder::Plane(46.0f, 30.0f, 23, 15);
    MeshBuilder::Speckle(*mat, 0.05f, 7);
    kit::AddMesh(scene, "PaperMat", root, mat, kMat)->GetTransform().SetLocalPosition(Vec3(0.0f, -0.015f, 0.0f));
    // The mat's paper border.
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 1 are the long edges at +z and -z, 2 and 3 the short ones at +x and -x. The
        // mat ends at z = 15 and x = 23, so strips 0.5 wide centred on 15.25 and 23.25 begin where
        // it stops; the lengths 47 and 31 carry them over the corners.
        const bool along = side < 2;
        const float sign = side % 2 == 0 ? 1.0f : -1.0f;
        GameObject* edge = kit::AddMesh(scene, "MatEdge", root,
                                        MeshBuilder::Box(along ? Vec3(47.0f, 0.04f, 0.5f) : Vec3(0.5f, 0.04f, 31.0f)),
                                        Vec4(0.97f, 0.95f, 0.88f, 1.0f));
        edge->GetTransform().SetLocalPosition(along ? Vec3(0.0f, 0.0f, sign * 15.25f) : Vec3(sign * 23.25f, 0.0f, 0.0f));
    }
}

// However many lines there are, the result is two meshes, one of beds and one of grooves. The
// parts carry the colours, so the objects themselves are given plain white.
void BuildTrack(engine::Scene& scene, GameObject* root, const MiniLevelData& level) {
    std::vector<MeshBuilder::Part> beds;
    std::vector<MeshBuilder::Part> grooves;
    for (const ToyNetwork::Line& line : level.network->lines) {
        // A negative `previous` marks a line that no other line leads into. Its track begins 13
        // units before distance 0, so the path has to yield points for negative distances too.
        const bool free = line.previous < 0;
        // A line that starts at a spawn point starts out of sight, inside its tunnel.
        AddTrack(beds, grooves, line.path, free ? -kExitTunnel : 0.0f, line.path.Length(), 0.0f);
    }
    kit::AddMesh(scene, "TrackBeds", root, MeshBuilder::Merge(beds), Vec4(1.0f));
    kit::AddMesh(scene, "TrackGrooves", root, MeshBuilder::Merge(grooves), Vec4(1.0f));
}

/// One route piece of a switch: a held dynamic body under the track that the cars touch.
engine::CompoundBoxCollider* RoutePiece(engine::Scene& scene, GameObject* parent, const std::string& name,
                                        const ToyLine& trunk, const ToyLine& route) {
    // The piece stays where it is created, because the boxes below take their places straight from
    // the paths in board coordinates. Moving the piece would carry them off the track.
    GameObject* piece = scene.CreateObject(name, parent);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(100.0f);
    auto* boxes = piece->AddComponent<engine::CompoundBoxCollider>();
    // Covers a stretch with straight boxes of at most 0.5, each turned to the heading at its
    // middle, so a bend becomes a chain of short pieces. From 0 to 1.2 this gives 0 to 0.5, 0.5 to
    // 1.0 and 1.0 to 1.2.
    auto add = [&](const ToyLine& path, float from, float to) {
        // The small tolerance keeps rounding from adding a last box of almost no length.
        for (float s = from; s < to - 1e-3f; s += 0.5f) {
            const float e = std::min(to, s + 0.5f);
            const ToyPose mid = path.PoseAt(0.5f * (s + e));
            // Each box is 0.02 longer than its step, so neighbours overlap and leave no gap.
            // Centred at 0.07 and 0.1 high, it reaches up to 0.12, which is 0.05 above the bed.
            boxes->AddBox(mid.position + Vec3(0.0f, 0.07f, 0.0f), Vec3(0.8f, 0.1f, e - s + 0.02f), mid.Rotation());
        }
    };
    // Both pieces of a switch cover this same end of the trunk, so they lie on top of each other
    // before the points and part only after them. The limits here and in the next call keep short
    // lines from being sampled past their ends: a trunk of 1.5 is covered from 0.
    add(trunk, std::max(0.0f, trunk.Length() - kSwitchTrunkLength), trunk.Length());
    add(route, 0.0f, std::min(route.Length(), kSwitchRouteLength));
    piece->AddComponent<SwitchCollision>();
    piece->AddComponent<HeldInPlace>();
    return boxes;
}

/// The marker that shows a route as set: a bright strip along its first units.
engine::MeshRenderer* RouteMarker(engine::Scene& scene, GameObject* parent, const std::string& name,
                                  const ToyLine& route) {
    // Reaches as far along the route as the route piece does. At 0.12 to either side the strip
    // fits between the grooves, which begin at 0.19.
    const std::vector<Vec3> points = route.Points(0.0f, std::min(route.Length(), kSwitchRouteLength), 0.2f);
    GameObject* marker = kit::AddMesh(
        scene, name, parent, MeshBuilder::Extrude(Strip(-0.12f, 0.12f, kTrackHeight, kTrackHeight + 0.02f), points, Closed()),
        kRoute);
    return marker->GetComponent<engine::MeshRenderer>();
}

// Makes the lever with its manager, then a route piece and a marker for each route. The numbers
// must stay paired: track1 and track1_render both belong to route1, or a marker would point out
// the wrong route.
SwithchManager* BuildSwitch(engine::Scene& scene, GameObject* root, const MiniLevelData& level,
                            const ToyNetwork::Switch& sw) {
    const ToyLine& trunk = PathOf(level, sw.trunk);
    const ToyLine& route1 = PathOf(level, sw.route1);
    const ToyLine& route2 = PathOf(level, sw.route2);
    // The lever stands beside the points, on the side away from both routes' bend.
    const ToyPose points = trunk.End();
    // The sum of the two offsets from the points to a spot 2.5 along each route, so its direction
    // tells which way the routes bend on the whole.
    const Vec3 spread = route1.PoseAt(2.5f).position + route2.PoseAt(2.5f).position - 2.0f * points.position;
    // A positive value means that the routes lean left, so the lever goes right. With one route
    // 1.0 to the left and the other straight on, the sum is 1.0 and `side` is -1. When the two
    // bends cancel out to 0, the lever stands on the left.
    const float side = glm::dot(spread, points.Left()) > 0.0f ? -1.0f : 1.0f;
    GameObject* lever = scene.CreateObject(sw.name, root);
    // One unit before the points and 1.2 from the centre line: less half the track (0.5) and the
    // base's radius (0.55), that leaves 0.15 between lever and bed.
    lever->GetTransform().SetPositionAndRotation(points.position - points.Forward() * 1.0f + points.Left() * side * 1.2f,
                                                 points.Rotation());
    std::vector<MeshBuilder::Part> parts;
    MeshBuilder::Part base;
    base.mesh = MeshBuilder::Cylinder(0.55f, 0.16f, 20);
    base.transform = kit::At(Vec3(0.0f, 0.08f, 0.0f));
    base.colour = Vec4(0.96f, 0.96f, 0.96f, 1.0f);
    parts.push_back(base);
    // The knob rests on the base: the base fills the heights 0 to 0.16, the knob 0.16 to 0.38.
    MeshBuilder::Part knob;
    knob.mesh = MeshBuilder::Cylinder(0.42f, 0.22f, 20);
    knob.transform = kit::At(Vec3(0.0f, 0.27f, 0.0f));
    parts.push_back(knob);
    lever->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint())->SetCastsBlobShadow(true);
    auto* tap = lever->AddComponent<engine::BoxCollider>();
    tap->SetSize(Vec3(1.6f, 1.0f, 1.6f));
    tap->SetCenter(Vec3(0.0f, 0.4f, 0.0f));
    // A finger near the knob is enough, however small the board is on the screen.
    lever->AddComponent<engine::TouchTarget>()->anchor = Vec3(0.0f, 0.3f, 0.0f);

    auto* manager = lever->AddComponent<SwithchManager>();
    GameObject* pieces = scene.CreateObject("RoutePieces", root);
    manager->track1 = RoutePiece(scene, pieces, sw.name + "Route1", trunk, route1);
    manager->track2 = RoutePiece(scene, pieces, sw.name + "Route2", trunk, route2);
    manager->track1_render = RouteMarker(scene, root, sw.name + "Route1Marker", route1);
    manager->track2_render = RouteMarker(scene, root, sw.name + "Route2Marker", route2);
    return manager;
}

// The signal lamps' two textures, made on first use and kept until the process
// reset drops them (a renderer that frees uploaded pixels leaves a kept texture
// empty for the next run).
engine::TexturePtr gRedLamp;
engine::TexturePtr gGreenLamp;
// Nothing refers to this object again, yet it has to stay, since it carries the callback that lets
// go of both textures.
const engine::ProcessReset kResetLamps([] {
    gRedLamp.reset();
    gGreenLamp.reset();
});

// The first call makes both textures, whichever is asked for, and later calls hand out the same
// two, so the signals share them. After a reset the pointers are empty and the next call makes new
// ones.
engine::TexturePtr LampTexture(bool red) {
    if (!gRedLamp) gRedLamp = engine::Texture::Solid(2, 2, 235, 45, 35);
    if (!gGreenLamp) gGreenLamp = engine::Texture::Solid(2, 2, 40, 215, 70);
    return red ? gRedLamp : gGreenLamp;
}

// The signal object itself carries the lamp's renderer, the tap box, the trigger volume and the
// manager. Pole, hood and foot form a child mesh with a look of its own, so a change of the lamp's
// material does not touch them.
SignalManagerPaperTrain* BuildSignal(engine::Scene& scene, GameObject* root, const MiniLevelData& level,
                                     const MiniSignalData& data) {
    const ToyLine& path = PathOf(level, data.place.line);
    const ToyPose at = path.PoseAt(data.place.at);
    // Left() times -1 points right. The same sign later leads back from the post to the track: a
    // post on the right has the track at local x = -1.05.
    const float side = data.right ? -1.0f : 1.0f;
    GameObject* signal = scene.CreateObject(TriggerNames::kSignal, root);
    const Vec3 post = at.position + at.Left() * side * kSignalPostOffset;
    signal->GetTransform().SetPositionAndRotation(post, at.Rotation());
    // The lamp, on the signal itself: its material shows red or green.
    std::vector<MeshBuilder::Part> lamp;
    MeshBuilder::Part glass;
    glass.mesh = MeshBuilder::Sphere(0.5f, 16, 10);
    glass.transform = kit::At(Vec3(0.0f, 2.0f, 0.0f));
    lamp.push_back(glass);
    // The lamp starts with the texture chosen by `data.red`, and SignalOff below takes the same
    // flag, so look and state agree from the start.
    auto material = engine::Material::Textured(LampTexture(data.red), false);
    signal->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(lamp), material);
    std::vector<MeshBuilder::Part> parts;
    MeshBuilder::Part pole;
    pole.mesh = MeshBuilder::Cylinder(0.09f, 1.7f, 8);
    pole.transform = kit::At(Vec3(0.0f, 0.85f, 0.0f));
    pole.colour = Vec4(0.30f, 0.30f, 0.34f, 1.0f);
    parts.push_back(pole);
    MeshBuilder::Part hood;
    // Turned by 90° about x, the cylinder's axis lies along the track and the hood becomes an
    // upright disc around the lamp. It is 0.2 thick, so the lamp of radius 0.5 stands out by 0.4
    // on both faces.
    hood.mesh = MeshBuilder::Cylinder(0.62f, 0.2f, 16);
    hood.transform = kit::At(Vec3(0.0f, 2.0f, 0.0f)) * glm::mat4_cast(engine::QuatFromEulerDegrees(Vec3(90.0f, 0.0f, 0.0f)));
    hood.colour = Vec4(0.16f, 0.16f, 0.2f, 1.0f);
    parts.push_back(hood);
    MeshBuilder::Part foot;
    foot.mesh = MeshBuilder::Cylinder(0.3f, 0.1f, 12);
    foot.transform = kit::At(Vec3(0.0f, 0.05f, 0.0f));
    foot.colour = Vec4(0.97f, 0.97f, 0.95f, 1.0f);
    parts.push_back(foot);
    kit::AddMesh(scene, "SignalPost", signal, MeshBuilder::Merge(parts), Vec4(1.0f), true);

    // The tap target around the post and lamp, and the volume over the track before the signal.
    auto* tap = signal->AddComponent<engine::BoxCollider>();
    // Reaches from the ground to 2.8, so it takes in the lamp, whose top is at 2.5.
    tap->SetSize(Vec3(1.6f, 2.8f, 1.6f));
    tap->SetCenter(Vec3(0.0f, 1.4f, 0.0f));
    signal->AddComponent<engine::TouchTarget>()->anchor = Vec3(0.0f, 1.4f, 0.0f);
    auto* volume = signal->AddComponent<engine::BoxCollider>();
    volume->SetTrigger(true);
    // The box is straight and follows the heading at the signal, not the curve of the track. For a
    // signal at distance 20 on a straight line it covers 18.8 to 20.
    volume->SetSize(Vec3(0.9f, 0.8f, kSignalVolumeLength));
    // Local +x is the heading's right: the track lies `side` × the offset across from the post.
    volume->SetCenter(Vec3(side * kSignalPostOffset, 0.4f, -0.5f * kSignalVolumeLength));

    auto* manager = signal->AddComponent<SignalManagerPaperTrain>();
    manager->SignalOff = data.red;
    manager->_red = LampTexture(true);
    manager->_green = LampTexture(false);
    return manager;
}

/// A paper station arch over the finish and its trigger volume "Finish".
void BuildFinish(engine::Scene& scene, GameObject* root, const MiniLevelData& level, const LinePlace& place) {
    const ToyPose at = PathOf(level, place.line).PoseAt(place.at);
    GameObject* finish = scene.CreateObject(TriggerNames::kFinish, root);
    finish->GetTransform().SetPositionAndRotation(at.position, at.Rotation());
    auto* volume = finish->AddComponent<engine::BoxCollider>();
    volume->SetTrigger(true);
    // Lies across the track from 0.3 before the place to 0.3 after it, and is 1.2 wide against the
    // bed's 1.0.
    volume->SetSize(Vec3(1.2f, 1.0f, 0.6f));
    volume->SetCenter(Vec3(0.0f, 0.4f, 0.0f));
    std::vector<MeshBuilder::Part> parts;
    const engine::MeshPtr post = MeshBuilder::Box(Vec3(0.22f, 1.9f, 0.22f));
    for (float x : {-1.05f, 1.05f}) {
        MeshBuilder::Part p;
        p.mesh = post;
        p.transform = kit::At(Vec3(x, 0.95f, 0.0f));
        p.colour = Vec4(0.97f, 0.97f, 0.95f, 1.0f);
        parts.push_back(p);
    }
    // Eight tiles of 0.3 have their centres from -1.05 to 1.05, which are the places of the two
    // posts. The second row sits 0.3 higher and swaps the colours, which gives the chequered
    // pattern.
    for (int i = 0; i < 8; ++i) {
        MeshBuilder::Part tile;
        tile.mesh = MeshBuilder::Box(Vec3(0.3f, 0.3f, 0.1f));
        tile.transform = kit::At(Vec3(-1.05f + 0.3f * static_cast<float>(i), 1.95f, 0.0f));
        tile.colour = i % 2 == 0 ? Vec4(0.1f, 0.1f, 0.12f, 1.0f) : Vec4(1.0f);
        parts.push_back(tile);
        MeshBuilder::Part tile2 = tile;
        tile2.transform = kit::At(Vec3(-1.05f + 0.3f * static_cast<float>(i), 2.25f, 0.0f));
        tile2.colour = i % 2 == 1 ? Vec4(0.1f, 0.1f, 0.12f, 1.0f) : Vec4(1.0f);
        parts.push_back(tile2);
    }
    kit::AddMesh(scene, "FinishArch", finish, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

/// A stack of toy blocks tagged "Obstacle" on the track: a held dynamic body the cars hit.
void BuildObstacle(engine::Scene& scene, GameObject* root, const ToyPose& at) {
    GameObject* block = scene.CreateObject("Obstacle", root);
    block->SetTag(Tags::kObstacle);
    block->GetTransform().SetPositionAndRotation(at.position, at.Rotation());
    auto* body = block->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(100.0f);
    auto* box = block->AddComponent<engine::BoxCollider>();
    // Stands on the ground and encloses the blocks, which together are 1.1 wide, 1.04 high and 0.7
    // deep. A change of the blocks' places or sizes needs a matching change here.
    box->SetSize(Vec3(1.1f, 1.2f, 0.8f));
    box->SetCenter(Vec3(0.0f, 0.6f, 0.0f));
    block->AddComponent<HeldInPlace>();
    std::vector<MeshBuilder::Part> parts;
    const Vec4 colours[3] = {{0.92f, 0.25f, 0.2f, 1.0f}, {0.98f, 0.8f, 0.2f, 1.0f}, {0.25f, 0.5f, 0.9f, 1.0f}};
    const Vec3 places[3] = {{-0.28f, 0.26f, 0.0f}, {0.28f, 0.26f, 0.0f}, {0.0f, 0.78f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        MeshBuilder::Part p;
        p.mesh = MeshBuilder::Box(Vec3(0.54f, 0.52f, 0.7f));
        p.transform = kit::At(places[i]);
        p.colour = colours[i];
        parts.push_back(p);
    }
    kit::AddMesh(scene, "Blocks", block, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

/// A paper tunnel over a line's free start (where its trains come from) or its far end.
void BuildTunnel(engine::Scene& scene, GameObject* root, const ToyPose& mouth, const Vec4& colour) {
    // `mouth` must face out of the tunnel, as the hill is built behind it on local -z. For a far
    // end the caller therefore turns the pose round first.
    GameObject* tunnel = scene.CreateObject("Tunnel", root);
    tunnel->GetTransform().SetPositionAndRotation(mouth.position, mouth.Rotation());
    std::vector<MeshBuilder::Part> parts;
    // The hill: a half cylinder along the track, open where the track leaves it.
    MeshBuilder::Part hill;
    hill.mesh = MeshBuilder::Cylinder(1.6f, kExitTunnel, 14, false);
    // The turn lays the cylinder along the track, from 13 behind the mouth up to the mouth. Its
    // axis is at ground level, so the lower half is hidden below the mat.
    hill.transform = kit::At(Vec3(0.0f, 0.0f, -0.5f * kExitTunnel)) * glm::mat4_cast(engine::QuatFromEulerDegrees(Vec3(90.0f, 0.0f, 0.0f)));
    hill.colour = colour;
    parts.push_back(hill);
    MeshBuilder::Part portal;
    // A dark panel across the mouth that looks like the opening. It has no collider here, so it is
    // only a look.
    portal.mesh = MeshBuilder::Box(Vec3(1.3f, 1.2f, 0.1f));
    portal.transform = kit::At(Vec3(0.0f, 0.6f, 0.02f));
    portal.colour = Vec4(0.1f, 0.1f, 0.12f, 1.0f);
    parts.push_back(portal);
    kit::AddMesh(scene, "TunnelHill", tunnel, MeshBuilder::Merge(parts), Vec4(1.0f));
}

void BuildSpawn(engine::Scene& scene, GameObject* root, const MiniLevelData& level, const MiniSpawnData& data) {
    const ToyPose at = PathOf(level, data.place.line).PoseAt(data.place.at);
    GameObject* point = scene.CreateObject("AI_Spawn", root);
    point->GetTransform().SetPositionAndRotation(at.position, at.Rotation());
    auto* spawn = point->AddComponent<AI_Spawn>();
    // A kind of train is switched on by its time alone: 0 or less leaves that kind off at this
    // spawn point.
    spawn->is_smallTrain = data.small > 0;
    spawn->small_train_time = data.small;
    spawn->is_largeTrain = data.large > 0;
    spawn->large_train_time = data.large;
    spawn->is_very_longTrain = data.veryLong > 0;
    spawn->very_long_train_time = data.veryLong;
    spawn->small_Train = ToyTrains::kSmall;
    spawn->large_Train = ToyTrains::kLarge;
    spawn->Very_long_Train = ToyTrains::kVeryLong;
}

void BuildHouse(engine::Scene& scene, GameObject* root, const MiniHouseData& h) {
    GameObject* house = scene.CreateObject("PaperHouse", root);
    house->GetTransform().SetPositionAndRotation(h.at, engine::QuatFromEulerDegrees(Vec3(0.0f, h.turn, 0.0f)));
    std::vector<MeshBuilder::Part> parts;
    MeshBuilder::Part walls;
    walls.mesh = MeshBuilder::Box(h.size);
    walls.transform = kit::At(Vec3(0.0f, 0.5f * h.size.y, 0.0f));
    walls.colour = h.colour;
    parts.push_back(walls);
    // A folded paper roof: a prism along the house's depth.
    const float w = 0.5f * h.size.x + 0.2f;
    // The eaves stand out 0.2 on either side and the ridge rises by 0.45 of the width. For a house
    // 2 wide the profile runs from -1.2 to 1.2 and is 0.9 high.
    const std::vector<Vec2> roof = {{-w, 0.0f}, {w, 0.0f}, {0.0f, 0.45f * h.size.x}};
    MeshBuilder::Part r;
    r.mesh = MeshBuilder::Extrude(roof, {Vec3(0.0f, h.size.y, -0.5f * h.size.z - 0.15f), Vec3(0.0f, h.size.y, 0.5f * h.size.z + 0.15f)},
                                  Closed());
    r.colour = Vec4(0.85f, 0.3f, 0.25f, 1.0f);
    parts.push_back(r);
    MeshBuilder::Part door;
    door.mesh = MeshBuilder::Box(Vec3(0.4f, 0.7f, 0.04f));
    // The panel is 0.04 deep and centred 0.01 outside the wall, so 0.03 of it shows. The windows
    // do the same on the opposite face, which is the one towards the camera when `turn` is 0.
    door.transform = kit::At(Vec3(0.0f, 0.35f, 0.5f * h.size.z + 0.01f));
    door.colour = Vec4(0.45f, 0.3f, 0.2f, 1.0f);
    parts.push_back(door);
    for (float x : {-0.3f * h.size.x, 0.3f * h.size.x}) {
        MeshBuilder::Part win;
        win.mesh = MeshBuilder::Box(Vec3(0.35f, 0.35f, 0.04f));
        win.transform = kit::At(Vec3(x, 0.65f * h.size.y, -0.5f * h.size.z - 0.01f));
        win.colour = Vec4(0.55f, 0.8f, 0.98f, 1.0f);
        parts.push_back(win);
    }
    kit::AddMesh(scene, "HouseLook", house, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

/// The paper trees, each an object of its own with a blob shadow of its own size
/// (one merged mesh would cast one shadow the size of the whole board).
void BuildTrees(engine::Scene& scene, GameObject* root, const std::vector<Vec3>& trees) {
    if (trees.empty()) return;
    const engine::MeshPtr crown = MeshBuilder::Cone(0.75f, 0.0f, 1.8f, 7, false);
    const engine::MeshPtr crown2 = MeshBuilder::Sphere(0.7f, 8, 5, false);
    const engine::MeshPtr trunk = MeshBuilder::Cylinder(0.12f, 0.6f, 6, false);
    // The two looks, made once: a cone tree and a round one.
    engine::MeshPtr looks[2];
    // Index 0 is the cone tree and 1 the round one; the loop over the trees picks by the same
    // numbers. The round crown reaches down to 0.5 and so overlaps the trunk, which ends at 0.6.
    for (int round = 0; round < 2; ++round) {
        MeshBuilder::Part t;
        t.mesh = trunk;
        t.transform = kit::At(Vec3(0.0f, 0.3f, 0.0f));
        t.colour = Vec4(0.5f, 0.34f, 0.2f, 1.0f);
        MeshBuilder::Part c;
        c.mesh = round == 1 ? crown2 : crown;
        c.transform = kit::At(Vec3(0.0f, round == 1 ? 1.2f : 1.45f, 0.0f));
        c.colour = round == 1 ? Vec4(0.45f, 0.72f, 0.3f, 1.0f) : Vec4(0.2f, 0.55f, 0.3f, 1.0f);
        looks[round] = MeshBuilder::Merge({t, c});
    }
    GameObject* group = scene.CreateObject("PaperTrees", root);
    int i = 0;
    for (const Vec3& at : trees) {
        // The second tree of every three is round, so trees 2, 5, 8 and so on; the order of the
        // level's list decides the look.
        const bool round = i++ % 3 == 1;
        kit::AddMesh(scene, "PaperTree", group, looks[round ? 1 : 0], Vec4(1.0f), true)->GetTransform().SetLocalPosition(at);
    }
}

void BuildCamera(engine::Scene& scene) {
    GameObject* g = scene.CreateObject(ObjectNames::kMainCamera);
    // Above the near edge of the table, looking down at about 62°, the whole mat in view.
    const Vec3 target(0.0f, 0.0f, -2.5f);
    const float pitch = 62.0f * engine::kDegToRad;
    const float distance = 47.0f;
    // With these values the camera hangs about 41.5 above the table at z of about -24.6, looking
    // towards +z. The position has to be set before LookAt, which takes its direction from it.
    g->GetTransform().SetPosition(target + Vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * distance);
    auto* camera = g->AddComponent<engine::Camera>();
    camera->SetFieldOfView(36.0f);
    camera->SetClipPlanes(1.0f, 250.0f);
    camera->LookAt(target);
}

}  // namespace

// `level.network` must be set, as it is used without a check. The line indices in the level's
// places must fit it too.
MiniBoardBuild BuildMiniBoard(engine::Scene& scene, const MiniLevelData& level) {
    MiniBoardBuild out;
    GameObject* root = scene.CreateObject("Board");
    auto* toyBoard = root->AddComponent<ToyBoard>();
    toyBoard->board->network = level.network;
    BuildTable(scene, root);
    BuildTrack(scene, root, level);
    for (const ToyNetwork::Switch& sw : level.network->switches) {
        SwithchManager* manager = BuildSwitch(scene, root, level, sw);
        // Both lists grow in the network's order, so entry i belongs to network switch i in each.
        // Skipping or sorting switches here would break that match.
        out.switches.push_back(manager);
        toyBoard->board->switches.emplace_back(manager);
    }
    for (const MiniSignalData& s : level.signals) out.signals.push_back(BuildSignal(scene, root, level, s));
    for (const LinePlace& f : level.finishes) BuildFinish(scene, root, level, f);
    for (const ToyNetwork::Line& line : level.network->lines) {
        // A line that ends at a buffer is closed by blocks 0.3 before its end, unless it is an
        // exit, which gets a tunnel further down.
        if (line.end == ToyNetwork::EndKind::Buffer && !line.exit) {
            BuildObstacle(scene, root, line.path.PoseAt(line.path.Length() - 0.3f));
        }
    }
    for (const LinePlace& o : level.obstacles) BuildObstacle(scene, root, PathOf(level, o.line).PoseAt(o.at));
    for (const MiniSpawnData& s : level.spawns) BuildSpawn(scene, root, level, s);
    const Vec4 hills[3] = {{0.62f, 0.80f, 0.52f, 1.0f}, {0.95f, 0.85f, 0.6f, 1.0f}, {0.7f, 0.75f, 0.9f, 1.0f}};
    // One counter runs through entrances and exits alike, so the three hill colours take turns in
    // the order in which the tunnels are built.
    int hill = 0;
    for (const ToyNetwork::Line& line : level.network->lines) {
        if (line.previous < 0) BuildTunnel(scene, root, line.path.Start(), hills[hill++ % 3]);
        if (line.exit) {
            // The hill has to cover the last 13 units, so the mouth lies that far before the end
            // and is turned by half a circle to face back along the line. On a line of 40 the
            // mouth is at 27 and the hill covers 27 to 40.
            ToyPose mouth = line.path.PoseAt(line.path.Length() - kExitTunnel);
            mouth.heading += engine::kPi;
            BuildTunnel(scene, root, mouth, hills[hill++ % 3]);
        }
    }
    for (const MiniHouseData& h : level.houses) BuildHouse(scene, root, h);
    BuildTrees(scene, root, level.trees);
    // Without a hint in the level no volume is made and `out.hint` stays null, so users of the
    // result have to allow for that.
    if (level.hint) {
        const ToyPose at = PathOf(level, level.hint->line).PoseAt(level.hint->at);
        GameObject* g = scene.CreateObject("SignalHelp", root);
        g->GetTransform().SetPositionAndRotation(at.position, at.Rotation());
        auto* volume = g->AddComponent<engine::BoxCollider>();
        volume->SetTrigger(true);
        volume->SetSize(Vec3(1.0f, 1.0f, 0.5f));
        volume->SetCenter(Vec3(0.0f, 0.4f, 0.0f));
        out.hint = g->AddComponent<SignalHelpManager>();
    }
    BuildCamera(scene);
    return out;
}

}  // namespace game
