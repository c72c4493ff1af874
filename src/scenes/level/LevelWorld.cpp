/*
 * Builds the still scenery of a level from its data, with BuildLevelWorld as the entry that runs
 * the private builders in turn. The land is settled first, because the ground, houses, town and
 * trees all take their heights from the same Terrain. Most things are placed by a distance along
 * the main line, turned into a pose or a point beside the track. A single Footprints list passes
 * through the houses, roads and town, which claim ground in it, and reaches the trees last, so
 * that they grow only where nothing else stands.
 */
#include "scenes/level/LevelWorld.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/SceneIds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"
#include "scenes/kit/TrackBuilder.h"
#include "scenes/kit/TrackLooks.h"
#include "scenes/level/Footprints.h"
#include "scenes/level/LevelLooks.h"
#include "scenes/level/Terrain.h"
#include "scenes/level/TrafficLooks.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

/// Beyond these distances (metres) trees and houses are drawn with fewer triangles.
constexpr float kTreeDetailDistance = 120.0f;
// Houses keep their full mesh farther out than trees do, 150 m against 120 m.
constexpr float kBuildingDetailDistance = 150.0f;

using kit::AddMesh;
using kit::kGroundY;

/// The square of land round the line: its centre and its side, metres.
struct LandSquare {
    Vec3 centre{0.0f};
    float size = 0.0f;
    float extent = 0.0f;  ///< the line's larger extent seen from above
};

// Takes the bounding box of the chord starts, so the path needs at least one chord. The end of the
// last chord is not measured; the wide margin takes it in. The centre also carries the middle
// height of the line.
LandSquare SquareOf(const TrackPath& path) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const TrackChord& c : path.Chords()) {
        lo = glm::min(lo, c.start);
        hi = glm::max(hi, c.start);
    }
    LandSquare square;
    square.centre = (lo + hi) * 0.5f;
    square.extent = std::max(hi.x - lo.x, hi.z - lo.z);
    square.size = square.extent + 1600.0f;
    return square;
}

/// The land of a level whose line climbs: shaped to the main line, its lead-in and
/// the other lines, holding the roads at their crossings' heights.
Terrain ShapeLand(const LevelData& level, const TrackPath& path, const LevelWorldOptions& options) {
    // The list below holds addresses, so this local path has to outlive the call to
    // Terrain::Shaped.
    const TrackPath stub = LeadIn(path);
    std::vector<const TrackPath*> lines = {&path, &stub};
    for (const TrackPath& line : options.otherLines) lines.push_back(&line);
    std::vector<Terrain::Strip> strips;
    for (const RoadData& r : level.roads) {
        const TrackPose p = path.PoseAt(r.at);
        // The pose's heading is in radians and the road's angle in degrees, hence the conversion.
        // An angle of 0 runs along the line and 90 straight across it.
        const float heading = p.heading + r.angle * engine::kDegToRad;
        const Vec3 along(std::sin(heading), 0.0f, std::cos(heading));
        // Each strip runs from end to end of the road at the height of the line where they cross.
        // Its half width has 2 m of verge added, so a road 6 m wide holds 5 m of land to either
        // side of its middle.
        strips.push_back({p.position - along * (0.5f * r.length), p.position + along * (0.5f * r.length), 0.5f * r.width + 2.0f});
    }
    const LandSquare square = SquareOf(path);
    return Terrain::Shaped(lines, strips, ValleyCut(level, path), square.centre, square.size, kGroundY);
}

// Level land and shaped land have separate builders, and only the level one is given the square
// here, since a shaped Terrain was already made with it. The horizon distance stays inside the
// land: for an extent of 900 m it is 870 m, while the land reaches 1250 m from the centre.
void BuildGround(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Terrain& land) {
    const LandSquare square = SquareOf(path);
    if (land.IsLevel()) {
        BuildLandAndValley(scene, level, path, square.centre, square.size);
    } else {
        BuildShapedLand(scene, level, path, land);
    }
    // Hills (dunes, mountains, towers) on the horizon all round.
    BuildHorizon(scene, level, square.centre, 0.5f * square.extent + 420.0f, path, land);
}

// Lays what the train runs on and what is seen of it, for the main line and the lead-in alike. The
// two paths meet at the start, so a train standing across that point needs floor and walls on
// both.
void BuildTrack(engine::Scene& scene, const TrackPath& path) {
    TrackBuilder builder(scene);
    const TrackPath stub = LeadIn(path);
    if (path.Graded()) {
        // No one floor fits a line that climbs: the main line and its lead-in ride on decks.
        builder.Deck(path, "RailDeck");
        builder.Deck(stub, "LeadInDeck");
        builder.Apron(path, "RailApron");
        builder.Apron(stub, "LeadInApron");
    } else {
        // A line without grades needs just this one floor, which serves the lead-in as well.
        builder.RailBed();
    }
    builder.GuideWalls(path, "GuideWalls");
    builder.GuideWalls(stub, "LeadInGuideWalls");
    GameObject* track = scene.CreateObject("Track");
    kit::LayTrack(scene, track, path);
    kit::LayTrack(scene, scene.CreateObject("LeadIn", track), stub);
}

// Adds the level's own trigger volumes, then the end station's. When that station lies on a
// branch, endStation is false and no end trigger is made on the main line.
void BuildTriggers(engine::Scene& scene, const LevelData& level, const TrackPath& path, bool endStation) {
    GameObject* triggers = scene.CreateObject("Triggers");
    for (const TriggerData& t : level.triggers) {
        // The size is given as across, up and along the line, which is why length comes last.
        AddTrackTrigger(scene, triggers, t.name, t.tag, path, t.at, Vec3(t.width, t.height, t.length));
    }
    if (!endStation) return;
    const StationData& end = level.endStation;
    AddTrackTrigger(scene, triggers, TriggerNames::kEndStation, Tags::kEndStation, path, end.at,
                     Vec3(8.0f, 5.0f, end.length));
}

/// The meshes and lamp of works, shared by every works of a level (made for the first).
struct WorksParts {
    MeshPtr wagon, barrier;
    TrafficLooks::LampLook lamp;
};

/// An obstacle standing across the line at `pose`, facing trains that come along it. A block
/// is works that close the line, looking as `works` says (null for a buffer stop).
GameObject* AddObstacle(engine::Scene& scene, GameObject* parent, const std::string& name, const ObstacleData& o,
                        const TrackPose& pose, const WorksParts* works) {
    const bool buffer = o.type == "bufferStop";
    GameObject* g = scene.CreateObject(name, parent);
    g->SetTag(Tags::kObstacle);
    // The offset shifts the obstacle sideways along the pose's right, so a negative one moves it
    // to the left.
    g->GetTransform().SetPositionAndRotation(pose.position + pose.Right() * o.offset, pose.Rotation());
    auto* box = g->AddComponent<engine::BoxCollider>();
    // Tall enough to stop any body and deep enough that no train passes through in one step.
    const float height = std::max(o.size.y, 2.5f);
    // Only the collider is enlarged, not the picture. A buffer stop of 2.6 by 1.4 by 1.0 m gets a
    // box 2.5 m high and 2 m deep; raising the centre by half the height keeps its underside at
    // rail level.
    box->SetSize(Vec3(o.size.x, height, std::max(o.size.z, 2.0f)));
    box->SetCenter(Vec3(0.0f, 0.5f * height, 0.0f));
    std::vector<MeshBuilder::Part> parts;
    const engine::Mat4 at(1.0f);
    if (buffer) {
        parts.push_back({MeshBuilder::Box(Vec3(o.size.x, 0.5f, o.size.z)), glm::translate(at, Vec3(0, 1.0f, 0)),
                         Vec4(0.85f, 0.12f, 0.10f, 1.0f)});
        // Two buffers, laid over by a quarter turn so that they point along the line. They sit at
        // negative z, the side from which trains come, with a support behind each.
        for (float x : {-0.8f, 0.8f}) {
            parts.push_back({MeshBuilder::Cylinder(0.22f, 0.5f, 12),
                             glm::rotate(glm::translate(at, Vec3(x, 1.0f, -0.7f)), glm::radians(90.0f), Vec3(1, 0, 0)),
                             Vec4(0.9f, 0.9f, 0.9f, 1.0f)});
            parts.push_back({MeshBuilder::Box(Vec3(0.2f, 1.3f, 1.6f)), glm::translate(at, Vec3(x * 1.1f, 0.55f, 0.4f)),
                             Vec4(0.2f, 0.2f, 0.22f, 1.0f)});
        }
        parts.push_back({MeshBuilder::Box(Vec3(o.size.x * 0.8f, 0.12f, 0.1f)),
                         glm::translate(at, Vec3(0, 1.0f, -o.size.z * 0.5f - 0.02f)), Vec4(1.0f)});
    } else {
        // The wagon and its heap fill the block; the barrier stands across the line before them.
        GameObject* wagon = kit::AddMesh(scene, "WorksWagon", g, works->wagon, Vec4(1.0f), true);
        // Scaling by the wanted size over the mesh's own size makes the shared wagon fill this
        // obstacle exactly. The barrier is a sibling and not a child of the wagon, so it keeps its
        // own proportions.
        wagon->GetTransform().SetLocalScale(o.size / TrafficLooks::kWorksSize);
        GameObject* barrier = kit::AddMesh(scene, "WorksBarrier", g, works->barrier, Vec4(1.0f));
        // Half the block's depth plus the fixed gap puts the barrier in front of the wagon,
        // towards coming trains, however deep the block is.
        barrier->GetTransform().SetLocalPosition(Vec3(0, 0, -0.5f * o.size.z - TrafficLooks::kWorksBarrierBefore));
        TrafficLooks::WorksLamps(scene, barrier, works->lamp);
        return g;
    }
    g->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint())->SetCastsBlobShadow(true);
    return g;
}

// Places the level's obstacles on the main line and closes the lead-in. A null wagon marks the
// works parts as not yet made, so a level with buffer stops alone never builds them.
void BuildObstacles(engine::Scene& scene, const LevelData& level, const TrackPath& path) {
    GameObject* obstacles = scene.CreateObject("Obstacles");
    int n = 0;
    WorksParts works;
    for (const ObstacleData& o : level.obstacles) {
        const bool buffer = o.type == "bufferStop";
        if (!buffer && works.wagon == nullptr) {
            works = {TrafficLooks::WorksWagonMesh(), TrafficLooks::WorksBarrierMesh(),
                     TrafficLooks::MakeLamp(TrafficLooks::kWorksLampColour, TrafficLooks::kWorksLampRadius)};
        }
        // Buffer stops share one fixed name by which others find them and do not use up a number:
        // works, buffer stop, works become Obstacle1, BufferStop, Obstacle2.
        const std::string name = buffer ? std::string(LevelObjects::kBufferStop) : "Obstacle" + std::to_string(++n);
        AddObstacle(scene, obstacles, name, o, path.PoseAt(o.at), buffer ? nullptr : &works);
    }
    // The lead-in behind the start ends at a buffer stop too.
    const TrackPath stub = LeadIn(path);
    // The stop stands 2 m short of the end, at 68 m of the 70 m lead-in. The stub runs away from
    // the start, so the buffers face a train that rolls backwards.
    AddBufferStop(scene, obstacles, "LeadInBufferStop", stub.PoseAt(stub.Length() - 2.0f));
}

// Builds each house as one merged mesh of body, roof and windows, turned with the line at its
// place. It claims ground but does not test whether the spot is already taken.
void BuildBuildings(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Terrain& land,
                    Footprints& taken) {
    GameObject* town = scene.CreateObject("Buildings");
    const auto box = MeshBuilder::Box(Vec3(1.0f));
    // A cone with four sides is a pyramid; the turn of 45 degrees further down brings its edges in
    // line with the walls.
    const auto roof = MeshBuilder::Cone(0.75f, 0.0f, 1.0f, 4, false);
    int n = 0;
    for (const BuildingData& b : level.buildings) {
        const TrackPose p = path.PoseAt(b.at);
        const Vec3 at = land.OnGround(BesideTrack(path, b.at, b.side, b.offset, kGroundY));
        GameObject* g = scene.CreateObject("House" + std::to_string(++n), town);
        g->GetTransform().SetPositionAndRotation(at, p.Upright());
        // The shorter side sets the height of the roof: a house 10 m by 8 m gets one of 3.6 m.
        const float roofHeight = 0.45f * std::min(b.size.x, b.size.z);
        // Body and roof must stay the first two parts, because the far mesh is cut from the front
        // of this list.
        std::vector<MeshBuilder::Part> parts = {
            {box, glm::scale(glm::translate(engine::Mat4(1.0f), Vec3(0, 0.5f * b.size.y, 0)), b.size), b.colour},
            {roof,
             glm::scale(glm::rotate(glm::translate(engine::Mat4(1.0f), Vec3(0, b.size.y + 0.5f * roofHeight, 0)),
                                    glm::radians(45.0f), Vec3(0, 1, 0)),
                        Vec3(b.size.x * 0.96f, roofHeight, b.size.z * 0.96f)),
             b.roof},
        };
        // Rows of windows on the side facing the track.
        const float facing = b.side == TrackSide::Right ? -1.0f : 1.0f;
        const WindowGrid windows = WindowsOf(b);
        for (int row = 0; row < windows.rows; ++row) {
            // Start and step have to match those in WindowsOf, which counts the columns but does
            // not give their places.
            float z = -0.5f * b.size.z + 1.6f;
            for (int column = 0; column < windows.columns; ++column, z += 2.6f) {
                parts.push_back({box,
                                 glm::scale(glm::translate(engine::Mat4(1.0f),
                                                           Vec3(facing * (0.5f * b.size.x + 0.02f), 2.0f + row * 3.0f, z)),
                                            Vec3(0.06f, 1.2f, 1.0f)),
                                 Vec4(0.28f, 0.38f, 0.50f, 1.0f)});
            }
        }
        // Far off, the windows and the door are too small to see: body and roof only.
        const auto far = MeshBuilder::Merge(std::vector<MeshBuilder::Part>(parts.begin(), parts.begin() + 2));
        auto* house = g->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint());
        house->SetCastsBlobShadow(true);
        house->SetFarMesh(far, kBuildingDetailDistance);
        // The claim grows with the longer side: a house 10 m by 8 m takes 9 m round its middle.
        taken.Add(at, 0.6f * std::max(b.size.x, b.size.z) + 3.0f);
    }
}

/// Roads across the line with a plank crossing and warning crosses on both sides.
void BuildRoads(engine::Scene& scene, const LevelData& level, const TrackPath& path, Footprints& taken) {
    GameObject* roads = scene.CreateObject("Roads");
    const auto box = MeshBuilder::Box(Vec3(1.0f));
    const Vec4 asphalt(0.33f, 0.34f, 0.36f, 1.0f), line(0.95f, 0.95f, 0.92f, 1.0f), wood(0.45f, 0.33f, 0.22f, 1.0f);
    const Vec4 red(0.85f, 0.12f, 0.10f, 1.0f);
    int n = 0;
    for (const RoadData& r : level.roads) {
        const TrackPose p = path.PoseAt(r.at);
        const engine::Quat turn = engine::QuatAngleAxis(r.angle, Vec3(0, 1, 0));
        GameObject* g = scene.CreateObject("Road" + std::to_string(++n), roads);
        g->GetTransform().SetPositionAndRotation(Vec3(p.position.x, p.position.y + kGroundY, p.position.z), p.Upright() * turn);
        auto at = [](Vec3 c, Vec3 size) { return glm::scale(glm::translate(engine::Mat4(1.0f), c), size); };
        std::vector<MeshBuilder::Part> parts = {
            {box, at(Vec3(0, 0.02f, 0), Vec3(r.width, 0.04f, r.length)), asphalt},
        };
        for (float x : {-0.5f, 0.5f}) {
            // The paint is centred just above the asphalt, whose top is at 0.04 m, so the two
            // surfaces do not flicker through each other.
            parts.push_back({box, at(Vec3(x * (r.width - 0.5f), 0.045f, 0), Vec3(0.15f, 0.02f, r.length)), line});
        }
        for (float z = -0.5f * r.length + 3.0f; z < 0.5f * r.length - 3.0f; z += 6.0f) {
            // Leaves the middle line out where the rails cross. On a road 40 m long the dashes
            // would fall at -17, -11, -5, 1, 7 and 13 m, and the one at 1 m is dropped.
            if (std::fabs(z) < 4.0f) continue;
            parts.push_back({box, at(Vec3(0, 0.045f, z), Vec3(0.15f, 0.02f, 2.5f)), line});
        }
        g->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(parts), kit::Paint());
        // Planks between and beside the rails, and the crosses.
        GameObject* crossing = scene.CreateObject("LevelCrossing", g);
        // This sets a world pose, which undoes the parent's turn and its drop to ground height.
        // The planks then end 1 cm below the height of the line.
        crossing->GetTransform().SetPositionAndRotation(p.position, p.Upright());
        std::vector<MeshBuilder::Part> deck = {{box, at(Vec3(0, -0.06f, 0), Vec3(4.2f, 0.1f, r.width + 1.0f)), wood}};
        for (float side : {-1.0f, 1.0f}) {
            // The signs of x and z are opposite, so the two posts stand diagonally across the
            // crossing, one on each side of the road.
            const Vec3 post(side * 3.2f, 0.0f, -side * (0.5f * r.width + 1.2f));
            deck.push_back({box, at(post + Vec3(0, 1.5f, 0), Vec3(0.14f, 3.0f, 0.14f)), Vec4(0.9f, 0.9f, 0.9f, 1.0f)});
            for (float tilt : {35.0f, -35.0f}) {
                const engine::Mat4 m = glm::rotate(glm::translate(engine::Mat4(1.0f), post + Vec3(0, 2.6f, -side * 0.1f)),
                                                   glm::radians(tilt), Vec3(0, 0, 1));
                deck.push_back({box, glm::scale(m, Vec3(1.4f, 0.22f, 0.05f)), red});
            }
        }
        crossing->AddComponent<engine::MeshRenderer>(MeshBuilder::Merge(deck), kit::Paint());
        const Vec3 along = (p.Rotation() * turn) * Vec3(0, 0, 1);
        // A long road is claimed as a chain of spots 8 m apart. For a width of 6 m each reaches 6
        // m, so neighbours overlap and leave no gap for a tree.
        for (float d = -0.5f * r.length; d <= 0.5f * r.length; d += 8.0f) {
            taken.Add(p.position + along * d, 0.5f * r.width + 3.0f);
        }
    }
}

// Scatters trees by drawing random places and rejecting the unsuitable ones. All trunks, firs and
// crowns go into three instanced renderers, so a tree is an entry in one or two of them and has no
// object of its own.
void BuildTrees(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Terrain& land,
                Footprints& taken, const LevelWorldOptions& options) {
    if (options.endStationOnMainLine) {
        const StationData& s = level.endStation;
        taken.Add(BesideTrack(path, s.at, s.side, 12.0f), 0.5f * s.length + 10.0f);
    }
    // Platforms are claimed only here, as trees alone must avoid them. A station 60 m long keeps
    // 38 m clear round a point 12 m out from the line.
    for (const StationData& s : level.stations) taken.Add(BesideTrack(path, s.at, s.side, 12.0f), 0.5f * s.length + 8.0f);
    if (level.cameraEffect) {
        // Keep the view of the trackside camera clear.
        const CameraEffectData& e = *level.cameraEffect;
        taken.Add(BesideTrack(path, e.at, e.side, e.offset), 30.0f);
        // A second clear spot, 40 m earlier and half as far out, opens the view from the camera
        // towards the coming train.
        taken.Add(BesideTrack(path, e.at - 40.0f, e.side, 0.5f * e.offset), 22.0f);
    }
    const std::optional<ValleyBand> valley = ValleyOf(level, path);
    const TreeStyle style = TreeStyleOf(level.look.theme);
    GameObject* trees = scene.CreateObject("Trees");
    GameObject* trunks = scene.CreateObject("Trunks", trees);
    GameObject* firs = scene.CreateObject("Firs", trees);
    GameObject* leafy = scene.CreateObject("Broadleaves", trees);
    auto white = kit::Paint();
    auto* trunk = trunks->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Cylinder(0.22f, 1.0f, 8), white);
    auto* fir = firs->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Cone(1.0f, 0.0f, 1.0f, 9, false), white);
    auto* crown = leafy->AddComponent<engine::InstancedMeshRenderer>(MeshBuilder::Sphere(1.0f, 10, 7, false), white);
    // Far trees: coarser trunks and crowns.
    trunk->SetFarMesh(MeshBuilder::Cylinder(0.22f, 1.0f, 4), kTreeDetailDistance);
    fir->SetFarMesh(MeshBuilder::Cone(1.0f, 0.0f, 1.0f, 6, false), kTreeDetailDistance);
    crown->SetFarMesh(MeshBuilder::Sphere(1.0f, 6, 4, false), kTreeDetailDistance);
    // The seed fixes the whole scatter. Every draw moves the generator on, so adding, removing or
    // reordering one changes all the trees after it.
    std::mt19937 rng(level.seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float length = path.Length();
    int placed = 0;
    // Eight tries are allowed per wanted tree, so a crowded level ends with fewer trees and does
    // not loop for ever: 100 trees stop at 800 tries.
    for (int attempt = 0; placed < level.treeCount && attempt < level.treeCount * 8; ++attempt) {
        const float d = u(rng) * length;
        const float side = u(rng) < 0.5f ? -1.0f : 1.0f;
        // Multiplying two draws crowds the trees towards the line. With limits of 8 m and 48 m,
        // two draws of 0.5 give 18 m, where a single one would give 28 m.
        const float out = level.treeNear + (level.treeFar - level.treeNear) * u(rng) * u(rng);
        const Vec3 p = land.OnGround(BesideTrack(path, d, TrackSide::Right, side * out, kGroundY));
        // Being far enough out from one point is not enough: on a bend another stretch of the same
        // line may pass close by.
        if (path.IsWithin(p, level.treeNear)) continue;
        const bool onLine = std::any_of(options.otherLines.begin(), options.otherLines.end(),
                                        [&](const TrackPath& line) { return line.IsWithin(p, level.treeNear); });
        if (onLine || taken.Taken(p) || StructureKeepsClear(level, path, valley, p)) continue;
        const float h = 4.0f + u(rng) * 5.0f;
        // The trunk's height is a share of the tree's, which lies between 4 m and 9 m.
        const float t = style.trunkShare * h;
        const float g = u(rng) - 0.5f;
        // Red and green shift together while blue stays, so trees vary between warmer and cooler
        // tones. A spread of 0.2 gives factors from 0.9 to 1.1.
        const Vec4 tint(1.0f + style.spread * g, 1.0f + style.spread * g, 1.0f, 1.0f);
        if (style.apart) {
            // A cactus (a thick trunk alone) or a rock on the ground (a crown alone).
            if (u(rng) < 0.5f) {
                trunk->Add(p + Vec3(0, 0.5f * t, 0), engine::QuatIdentity(), Vec3(2.4f, t, 2.4f), style.trunk * tint);
            } else {
                const float w = 0.3f * h;
                crown->Add(p + Vec3(0, 0.25f * w, 0), engine::QuatIdentity(), Vec3(w, w * style.crownFlatten, w * 0.8f),
                           style.crown * tint);
            }
            ++placed;
            continue;
        }
        // The trunk mesh is 1 m high about its middle, so lifting it by half its scaled height
        // sets its foot on the ground.
        trunk->Add(p + Vec3(0, 0.5f * t, 0), engine::QuatIdentity(), Vec3(style.trunkShare > 0.9f ? 0.8f : 1.0f, t, 1.0f),
                   style.trunk * tint);
        if (u(rng) < style.firShare) {
            // The cone covers 0.22 to 1.02 of the tree's height: for 5 m it begins at 1.1 m,
            // leaving the trunk bare below.
            fir->Add(p + Vec3(0, 0.62f * h, 0), engine::QuatIdentity(), Vec3(0.3f * h, 0.8f * h, 0.3f * h), style.fir * tint);
        } else {
            const float w = (style.crownFlatten < 0.5f ? 0.42f : 0.32f) * h;
            crown->Add(p + Vec3(0, t + 0.1f * h, 0), engine::QuatIdentity(), Vec3(w, w * style.crownFlatten, w),
                       style.crown * tint);
        }
        ++placed;
    }
}

}  // namespace

WindowGrid WindowsOf(const BuildingData& b) {
    WindowGrid grid;
    grid.rows = std::max(1, static_cast<int>(b.size.y / 3.2f));
    for (float z = -0.5f * b.size.z + 1.6f; z < 0.5f * b.size.z - 1.0f; z += 2.6f) ++grid.columns;
    return grid;
}

// Half a turn added to the start's heading makes distances on this path grow backwards from the
// start, and swaps its left and right against the main line.
TrackPath LeadIn(const TrackPath& path) {
    const TrackPose start = path.PoseAt(0.0f);
    TrackPath stub(TrackPose{start.position, start.heading + engine::kPi});
    stub.Straight(kLeadInLength);
    return stub;
}

// Passing null for the works is allowed because the type set here takes the branch that never
// reads them.
GameObject* AddBufferStop(engine::Scene& scene, GameObject* parent, const std::string& name, const TrackPose& pose) {
    ObstacleData stop;
    stop.type = "bufferStop";
    stop.size = Vec3(2.6f, 1.4f, 1.0f);
    return AddObstacle(scene, parent, name, stop, pose, nullptr);
}

// Offsets are positive to the right on the path itself; the side's sign turns an outward distance
// into that form.
Vec3 BesideTrack(const TrackPath& path, float distance, TrackSide side, float offset, float height) {
    return path.Beside(distance, SideSign(side) * offset, height);
}

void BuildLevelWorld(engine::Scene& scene, const LevelData& level, const TrackPath& path,
                     const LevelWorldOptions& options) {
    kit::BuildSky(scene, SkyOf(level.look));
    // Only a line with grades needs shaped land; otherwise one flat height serves everything.
    const Terrain land = path.Graded() ? ShapeLand(level, path, options) : Terrain::Level(kGroundY);
    BuildGround(scene, level, path, land);
    BuildTrack(scene, path);
    BuildStructures(scene, level, path);
    GameObject* stations = scene.CreateObject("Stations");
    if (options.endStationOnMainLine) {
        const StationData& end = level.endStation;
        kit::StationLook(scene, stations, "EndStationPlatform", path, end.at, end.length, end.side, true);
    }
    // A numbered platform is one of the end station's: it looks like the one the level ends at.
    for (const StationData& s : level.stations) {
        kit::StationLook(scene, stations, "Station_" + s.name, path, s.at, s.length, s.side, s.platform > 0);
    }
    BuildTriggers(scene, level, path, options.endStationOnMainLine);
    BuildObstacles(scene, level, path);
    // Starts empty and fills in the order of the calls below. Moving BuildTrees ahead of the
    // others would let trees grow through houses and roads.
    Footprints taken;
    BuildBuildings(scene, level, path, land, taken);
    BuildRoads(scene, level, path, taken);
    BuildTown(scene, level, path, options.otherLines, land, taken);
    BuildTrees(scene, level, path, land, taken, options);
    BuildLineLamps(scene, level, path);
}

}  // namespace game
