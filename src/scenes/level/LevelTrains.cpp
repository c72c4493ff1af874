#include "scenes/level/LevelTrains.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "core/SceneIds.h"
#include "level/BogiCollision.h"
#include "level/TrainManager.h"
#include "level/WheelManager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "level/LocomotiveTuning.h"
#include "scenes/kit/Paint.h"
#include "level/ExplosionEffect.h"
#include "waypoints/PathManager.h"
#include "waypoints/WaypointWalker.h"

namespace game {

using engine::GameObject;
using engine::Material;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kCoaches = 3;
/// Doors of a coach: distance of each door's centre from the coach's centre, metres.
constexpr float kDoorZ = 3.3f;
constexpr float kDoorX = 1.39f;
constexpr float kDoorSlide = 0.95f;

/// Where the driver's eye is along each locomotive (its cab), metres ahead of the body's centre.
float CabZ(int index) {
    static const float kCab[LocomotiveLooks::kCount] = {-2.1f, 1.75f, 3.8f, 2.0f, -2.7f, -2.1f, 3.0f, 3.6f, -2.1f};
    return kCab[index];
}

/// The cab camera sits 10 m behind and 3.5 m above its target and looks at it,
/// so its middle ray falls 0.35 m a metre.
constexpr float kCabCameraHeight = 3.5f;
constexpr float kCabCameraDistance = 10.0f;

/// Height of the driver's eye over the body's centre: at least the cab's own, and
/// high enough that the view's middle ray clears everything of the locomotive
/// ahead of the cab (a boiler, a hood, the cab's front wall), so the track ahead
/// shows above the dashboard.
float CabEyeHeight(int index, const engine::Mesh& mesh) {
    const float cab = CabZ(index);
    float eye = 1.7f;
    for (const Vec3& p : mesh.positions) {
        if (p.z <= cab - 0.3f) continue;
        eye = std::max(eye, p.y + 0.15f + (p.z - cab) * kCabCameraHeight / kCabCameraDistance);
    }
    return eye;
}

GameObject* AddPoint(engine::Scene& scene, GameObject* parent, const char* name, Vec3 local) {
    GameObject* g = scene.CreateObject(name, parent);
    g->GetTransform().SetLocalPosition(local);
    return g;
}

/// The headlight: a spot light ahead of the locomotive with glowing lenses; off (inactive) at start.
GameObject* AddHeadlight(engine::Scene& scene, GameObject* loco) {
    GameObject* light = AddPoint(scene, loco, "Headlight", Vec3(0.0f, 0.9f, 4.9f));
    auto* spot = light->AddComponent<engine::Light>(engine::LightType::Spot);
    spot->SetColour(Vec3(1.0f, 0.93f, 0.72f));
    spot->SetIntensity(3.5f);
    spot->SetRange(70.0f);
    spot->SetSpotAngle(40.0f);
    light->GetTransform().SetLocalEulerAngles(Vec3(6.0f, 0.0f, 0.0f));
    auto glow = Material::Unlit(Vec4(1.0f, 0.97f, 0.8f, 1.0f));
    for (float x : {-0.8f, 0.8f}) {
        GameObject* lens = AddPoint(scene, light, "Lens", Vec3(x, 0.0f, 0.05f));
        lens->AddComponent<engine::MeshRenderer>(MeshBuilder::Sphere(0.17f, 12, 8), glow);
    }
    light->SetActive(false);
    return light;
}

/// A camera at the back of the last coach looking back, shown as a picture in the top middle of the screen.
GameObject* AddRearCamera(engine::Scene& scene, GameObject* lastCar) {
    GameObject* g = AddPoint(scene, lastCar, "RevCam", Vec3(0.0f, 2.6f, -5.2f));
    g->GetTransform().SetLocalEulerAngles(Vec3(8.0f, 180.0f, 0.0f));
    auto* cam = g->AddComponent<engine::Camera>();
    cam->SetDepth(5.0f);
    cam->SetFieldOfView(55.0f);
    cam->SetClipPlanes(0.3f, 500.0f);
    cam->SetViewport(Vec4(0.385f, 0.64f, 0.23f, 0.22f));
    g->SetActive(false);
    return g;
}

const Vec4 kClothes[] = {{0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.95f, 0.75f, 0.2f, 1},
                         {0.3f, 0.65f, 0.35f, 1}, {0.6f, 0.3f, 0.7f, 1},  {0.9f, 0.9f, 0.9f, 1}};

/// The meshes of the passengers of a level's trains, made once and shared (meshes
/// are never changed per figure): a body for each colour of clothes, a leg, an arm.
struct FigureMeshes {
    engine::MeshPtr bodies[std::size(kClothes)];
    engine::MeshPtr leg;
    engine::MeshPtr arm;
};

/// One passenger: a figure with legs, arms, body and head (clothes of colour
/// `clothes`, an index into kClothes), and its walk and idle clips.
GameObject* AddFigure(engine::Scene& scene, GameObject* parent, const std::string& name, size_t clothes,
                      FigureMeshes& meshes) {
    const Vec4 colour = kClothes[clothes];
    GameObject* figure = scene.CreateObject(name, parent);
    const auto white = kit::Paint();
    GameObject* body = AddPoint(scene, figure, "Body", Vec3(0.0f, 0.0f, 0.0f));
    engine::MeshPtr& bodyMesh = meshes.bodies[clothes];
    if (!bodyMesh) {
        bodyMesh = MeshBuilder::Merge({
            {MeshBuilder::Box(Vec3(0.46f, 0.62f, 0.26f)), glm::translate(engine::Mat4(1.0f), Vec3(0, 1.2f, 0)), colour},
            {MeshBuilder::Sphere(0.16f, 10, 8), glm::translate(engine::Mat4(1.0f), Vec3(0, 1.68f, 0)),
             Vec4(0.93f, 0.76f, 0.62f, 1)},
            {MeshBuilder::Box(Vec3(0.34f, 0.1f, 0.34f)), glm::translate(engine::Mat4(1.0f), Vec3(0, 1.82f, 0)),
             Vec4(0.25f, 0.18f, 0.12f, 1)},
        });
    }
    body->AddComponent<engine::MeshRenderer>(bodyMesh, white);
    if (!meshes.leg) meshes.leg = MeshBuilder::Box(Vec3(0.16f, 0.85f, 0.18f));
    if (!meshes.arm) meshes.arm = MeshBuilder::Box(Vec3(0.12f, 0.6f, 0.14f));
    for (float x : {-0.12f, 0.12f}) {
        GameObject* hip = AddPoint(scene, figure, x < 0 ? "LegL" : "LegR", Vec3(x, 0.88f, 0));
        GameObject* l = AddPoint(scene, hip, "Leg", Vec3(0, -0.43f, 0));
        l->AddComponent<engine::MeshRenderer>(meshes.leg, kit::Paint())->SetColour(Vec4(0.2f, 0.22f, 0.3f, 1));
    }
    for (float x : {-0.31f, 0.31f}) {
        GameObject* shoulder = AddPoint(scene, figure, x < 0 ? "ArmL" : "ArmR", Vec3(x, 1.48f, 0));
        GameObject* a = AddPoint(scene, shoulder, "Arm", Vec3(0, -0.28f, 0));
        a->AddComponent<engine::MeshRenderer>(meshes.arm, kit::Paint())->SetColour(colour);
    }
    engine::ClipLibrary::WalkRig rig;
    rig.leftLeg = "LegL";
    rig.rightLeg = "LegR";
    rig.leftArm = "ArmL";
    rig.rightArm = "ArmR";
    rig.body = "Body";
    auto* animation = figure->AddComponent<engine::Animation>();
    animation->AddClip(engine::ClipLibrary::Walk(rig, "walk"));
    animation->AddClip(engine::ClipLibrary::Idle(rig, "idle"));
    animation->SetDefaultClip("idle");
    return figure;
}

/// Passengers ride inside the coaches; opening the doors sends each out of its
/// door and a few metres across the platform on the end station's side.
std::vector<WaypointWalker*> AddPassengers(engine::Scene& scene, const std::vector<GameObject*>& coaches, int count,
                                           TrackSide side, unsigned seed, FigureMeshes& meshes) {
    std::vector<WaypointWalker*> walkers;
    if (coaches.empty()) return walkers;
    const float s = side == TrackSide::Right ? 1.0f : -1.0f;
    const float floor = 1.12f - LocomotiveLooks::kBodyCentreHeight;
    const float platform = 1.02f - LocomotiveLooks::kBodyCentreHeight;
    for (int i = 0; i < count; ++i) {
        GameObject* coach = coaches[static_cast<size_t>(i) % coaches.size()];
        const float door = (i / static_cast<int>(coaches.size())) % 2 == 0 ? kDoorZ : -kDoorZ;
        const float spread = 0.6f * static_cast<float>(i % 3) - 0.6f;
        GameObject* pathObject = scene.CreateObject("PassengerPath" + std::to_string(i + 1), coach);
        auto* path = pathObject->AddComponent<PathManager>();
        const Vec3 points[] = {Vec3(0.3f * s, floor, door), Vec3(1.2f * s, floor, door), Vec3(2.2f * s, platform, door),
                               Vec3(4.2f * s, platform, door + spread * 3.0f),
                               Vec3(5.2f * s, platform, door + spread * 3.0f + (door > 0 ? 1.5f : -1.5f))};
        for (size_t k = 0; k < std::size(points); ++k) {
            GameObject* w = AddPoint(scene, pathObject, ("Waypoint" + std::to_string(k)).c_str(), points[k]);
            path->waypoints.emplace_back(w);
        }
        GameObject* figure =
            AddFigure(scene, coach, "Passenger" + std::to_string(i + 1), static_cast<size_t>(i) % std::size(kClothes), meshes);
        figure->GetTransform().SetLocalPosition(points[0]);
        figure->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 90.0f * s, 0.0f));
        auto* walker = figure->AddComponent<WaypointWalker>();
        walker->pathContainer = path;
        walker->pathtype = engine::PathType::Straight;
        walker->looptype = WaypointWalker::LoopType::none;
        walker->orientToPath = true;
        walker->lockAxis = engine::Axes::X | engine::Axes::Z;
        walker->speed = 1.3f + 0.1f * static_cast<float>(i % 4);
        walker->walkAnim = "walk";
        walker->idleAnim = "idle";
        walker->crossfade = true;
        walker->hiddenUntilWalk = true;  // the coach's sides and windows hide it
        std::seed_seq walkerSeed{seed, 1u, static_cast<unsigned>(i)};
        walker->rand.seed(walkerSeed);
        walkers.push_back(walker);
    }
    return walkers;
}

/// Door panels on both sides of every coach, and the train's "open" and "close" states.
engine::Animator* AddDoors(engine::Scene& scene, GameObject* root, const std::vector<GameObject*>& coaches) {
    std::vector<engine::ClipLibrary::DoorPanel> panels;
    const auto mesh = LocomotiveLooks::DoorPanel();
    for (GameObject* coach : coaches) {
        for (float x : {-kDoorX, kDoorX}) {
            for (float z : {-kDoorZ, kDoorZ}) {
                const std::string name = std::string("Door") + (x < 0 ? "L" : "R") + (z < 0 ? "Back" : "Front");
                GameObject* door = scene.CreateObject(name, coach);
                const Vec3 closed(x, 0.0f, z);
                door->GetTransform().SetLocalPosition(closed);
                door->AddComponent<engine::MeshRenderer>(mesh, kit::Paint());
                const Vec3 open = closed + Vec3(0.02f * (x < 0 ? -1.0f : 1.0f), 0.0f, z < 0 ? -kDoorSlide : kDoorSlide);
                panels.push_back({coach->Name() + "/" + name, closed, open});
            }
        }
    }
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState({"closed", nullptr, "", 0.0, 1.0f});
    animator->AddState({"open", engine::ClipLibrary::DoorOpen(panels, 1.0), "", 0.0, 1.0f});
    animator->AddState({"close", engine::ClipLibrary::DoorClose(panels, 1.0), "", 0.0, 1.0f});
    animator->SetDefaultState("closed");
    return animator;
}

}  // namespace

TrainPhysics LevelTrainPhysics(int index) {
    TrainPhysics physics;
    physics.coaches = kCoaches;
    physics.bodySize = Vec3(1.2f, 0.6f, 9.0f);
    physics.carSpacing = LocomotiveLooks::kCarLength + LocomotiveLooks::kCarGap;
    physics.axleOffsetZ = LocomotiveLooks::kAxleOffset;
    physics.wheelOffsetX = LocomotiveLooks::kWheelOffsetX;
    const LocomotiveTuning tuning = TuningOf(index);
    physics.wheelRadius = tuning.wheelRadius;
    physics.locomotiveAxles = tuning.drivenAxles;
    physics.locomotiveMass = tuning.bodyMass;
    physics.driveWheelMass = tuning.wheelMass;
    physics.wheelFriction = tuning.wheelFriction;
    // The coaches' bodies take what the wheels do not of the train's resistance.
    const int coachWheels = 4 * physics.coaches;
    const float wheels = tuning.WheelDrag(coachWheels, physics.coachWheelMass, physics.angularDrag);
    physics.coachDrag = std::max(0.0f, tuning.trainDrag - wheels) / (static_cast<float>(physics.coaches) * physics.coachMass);
    return physics;
}

namespace {

GameObject* BuildTrain(engine::Scene& scene, const LevelData& level, const TrackPath& path, int index,
                       FigureMeshes& figures) {
    const TrainPhysics physics = LevelTrainPhysics(index);
    Train train = BuildReferenceTrain(scene, path, level.trainFront, physics, "Train_" + std::to_string(index + 1));
    GameObject* loco = &train.locomotive->GetGameObject();
    loco->SetName(ObjectNames::kTrainEngine);
    const engine::MeshPtr locoMesh = LocomotiveLooks::Locomotive(index);
    LocomotiveLooks::AddShell(scene, loco, locoMesh);
    // The coaches of a train look alike: one mesh serves them all, as one serves the wheels.
    const engine::MeshPtr coachMesh = LocomotiveLooks::Coach(index);
    std::vector<GameObject*> coaches;
    for (size_t c = 1; c < train.cars.size(); ++c) {
        GameObject* coach = &train.cars[c]->GetGameObject();
        LocomotiveLooks::AddShell(scene, coach, coachMesh);
        coach->AddComponent<BogiCollision>();
        coaches.push_back(coach);
    }
    const auto wheelMesh = LocomotiveLooks::Wheel(physics.wheelRadius);
    for (engine::Rigidbody* wheel : train.wheels) {
        GameObject& w = wheel->GetGameObject();
        w.AddComponent<engine::MeshRenderer>(wheelMesh, kit::Paint());
        w.AddComponent<WheelManager>();
    }

    // Camera targets ride with the locomotive. The camera keeps 10 m behind and
    // 3.5 m above its target, facing along the target's heading: the chase point
    // sits over the locomotive, the cab point ahead of the cab, the side point
    // faces across the train and the top point faces back along it from ahead.
    AddPoint(scene, loco, ObjectNames::kCamPos, Vec3(0.0f, 3.0f, 0.0f));
    AddPoint(scene, loco, ObjectNames::kDriverPos,
             Vec3(0.0f, CabEyeHeight(index, *locoMesh) - kCabCameraHeight, CabZ(index) + kCabCameraDistance));
    // The side view looks across the train from the end station's platform side,
    // 9 m out and below the canopy's roof, where the passengers walk out.
    const float platformSide = level.FinalStation().side == TrackSide::Right ? 1.0f : -1.0f;
    AddPoint(scene, loco, ObjectNames::kSidePos, Vec3(-platformSide, -0.5f, 2.0f))
        ->GetTransform()
        .SetLocalEulerAngles(Vec3(0.0f, -90.0f * platformSide, 0.0f));
    AddPoint(scene, loco, ObjectNames::kTopPos, Vec3(0.0f, 3.5f, 6.0f))->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));

    auto* manager = loco->AddComponent<TrainManager>();
    manager->wheelBody = train.driveWheels;
    manager->Light = AddHeadlight(scene, loco);
    manager->RevCam = AddRearCamera(scene, coaches.empty() ? loco : coaches.back());
    manager->_anim = AddDoors(scene, train.root, coaches);
    manager->_walkers = AddPassengers(scene, coaches, level.passengers, level.FinalStation().side, level.seed, figures);
    for (size_t c = 1; c < train.cars.size(); ++c) manager->_constraints.push_back(train.cars[c]);
    manager->_blastEffect = ExplosionEffect::kTemplateName;
    train.root->SetActive(false);
    return train.root;
}

}  // namespace

GameObject* BuildLevelTrain(engine::Scene& scene, const LevelData& level, const TrackPath& path, int index) {
    FigureMeshes figures;
    return BuildTrain(scene, level, path, index, figures);
}

std::vector<GameObject*> BuildLevelTrains(engine::Scene& scene, const LevelData& level, const TrackPath& path) {
    std::vector<GameObject*> trains;
    FigureMeshes figures;  // the passengers of all the trains look alike
    for (int i = 0; i < LocomotiveLooks::kCount; ++i) trains.push_back(BuildTrain(scene, level, path, i, figures));
    return trains;
}

}  // namespace game
