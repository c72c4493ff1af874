/*
 * Builds, wholly in code, a scene in which one figure walks round a closed curve. The list
 * kSamplePoints feeds both the waypoint objects and the strip drawn on the ground, so the strip
 * shows the route the walker takes. The path comes before the figure, because its component is
 * handed to the figure's walker. Registration only passes on the builder and creates no objects
 * itself.
 */
#include "scenes/walker/WalkerSampleScene.h"

#include <vector>

#include "core/SceneIds.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/PathSpline.h"
#include "scenes/kit/Paint.h"
#include "waypoints/PathManager.h"
#include "waypoints/WaypointManager.h"
#include "waypoints/WaypointWalker.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {

// Listed in walking order. The stop list in AddFigure refers to these points by index, so its
// third entry, index 2, makes the figure stand at (7, 0, 0).
const std::vector<Vec3> kSamplePoints = {Vec3(-6, 0, -4), Vec3(2, 0, -6), Vec3(7, 0, 0), Vec3(3, 0, 6),
                                         Vec3(-5, 0, 4)};

void AddScenery(engine::Scene& scene) {
    kit::AddMesh(scene, "Ground", nullptr, engine::MeshBuilder::Plane(30.0f, 30.0f), Vec4(0.45f, 0.62f, 0.36f, 1.0f));

    GameObject* camera = scene.CreateObject(ObjectNames::kMainCamera);
    camera->GetTransform().SetPosition(Vec3(0.0f, 9.0f, -13.0f));
    camera->AddComponent<engine::Camera>()->LookAt(Vec3(0.0f, 0.0f, 0.0f));

    kit::SkyLook sky;
    sky.sunAngles = Vec3(50.0f, 30.0f, 0.0f);
    kit::BuildSky(scene, sky);
}

PathManager* AddPath(engine::Scene& scene) {
    GameObject* registry = scene.CreateObject("Paths");
    GameObject* path = scene.CreateObject("SamplePath", registry);
    auto* manager = path->AddComponent<PathManager>();
    const auto post = engine::MeshBuilder::Cylinder(0.15f, 0.6f, 8);
    for (size_t i = 0; i < kSamplePoints.size(); ++i) {
        GameObject* w = scene.CreateObject("Waypoint" + std::to_string(i), path);
        w->GetTransform().SetPosition(kSamplePoints[i]);
        // Raised by half its height of 0.6, so that the post stands on the ground at its waypoint
        // instead of being sunk halfway into it.
        kit::AddMesh(scene, "Post", w, post, Vec4(0.9f, 0.75f, 0.2f, 1.0f))
            ->GetTransform()
            .SetLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
        manager->waypoints.emplace_back(w);
    }
    registry->AddComponent<WaypointManager>();
    return manager;
}

/// A thin strip on the ground along the curve the figure walks.
void AddTrail(engine::Scene& scene) {
    // Curved and closed must match pathtype and closePath in AddFigure, or the strip and the walk
    // part ways.
    const engine::PathSpline curve(kSamplePoints, engine::PathType::Curved, true);
    std::vector<Vec3> line;
    constexpr int kSamples = 160;
    // Both ends are included, which gives 161 points: i = 80 lies halfway along and i = 160 at the
    // full length, closing the strip. The lift of 0.01 keeps the strip from coinciding with the
    // ground at height 0.
    for (int i = 0; i <= kSamples; ++i) {
        line.push_back(curve.PointAtLength(curve.Length() * static_cast<float>(i) / kSamples) + Vec3(0, 0.01f, 0));
    }
    kit::AddMesh(scene, "Trail", nullptr,
                 engine::MeshBuilder::Extrude({engine::Vec2(-0.12f, 0.0f), engine::Vec2(0.12f, 0.0f)}, line),
                 Vec4(0.85f, 0.8f, 0.65f, 1.0f));
}

/// A bobbing walk and a still idle pose, both of the child "Body".
void AddClips(GameObject& figure) {
    using engine::Keyframe;
    // Both clips drive the same two properties, so changing over to Idle brings the lift and tilt
    // of Walk back to zero. They move the child and leave the figure's own transform to the
    // walker.
    auto walk = std::make_shared<engine::AnimationClip>("Walk", engine::WrapMode::Loop);
    walk->AddTrack("Body", engine::TrackProperty::Position,
                   {Keyframe{0.0, Vec3(0.0f)}, Keyframe{0.25, Vec3(0.0f, 0.08f, 0.0f)}, Keyframe{0.5, Vec3(0.0f)}},
                   engine::Interpolation::EaseInOut);
    walk->AddTrack("Body", engine::TrackProperty::Rotation,
                   {Keyframe{0.0, Vec3(0.0f, 0.0f, -4.0f)}, Keyframe{0.5, Vec3(0.0f, 0.0f, 4.0f)},
                    Keyframe{1.0, Vec3(0.0f, 0.0f, -4.0f)}},
                   engine::Interpolation::EaseInOut);
    auto idle = std::make_shared<engine::AnimationClip>("Idle", engine::WrapMode::Loop);
    idle->AddTrack("Body", engine::TrackProperty::Position, {Keyframe{0.0, Vec3(0.0f)}, Keyframe{1.0, Vec3(0.0f)}});
    idle->AddTrack("Body", engine::TrackProperty::Rotation, {Keyframe{0.0, Vec3(0.0f)}, Keyframe{1.0, Vec3(0.0f)}});
    auto* animation = figure.AddComponent<engine::Animation>();
    animation->AddClip(walk);
    animation->AddClip(idle);
    animation->SetDefaultClip("Idle");
}

void AddFigure(engine::Scene& scene, PathManager& path) {
    GameObject* figure = scene.CreateObject("Passenger");
    GameObject* bodyObject = scene.CreateObject("Body", figure);
    // The head's centre at 1.45 less its radius of 0.25 gives 1.2, the top of the body cylinder.
    // The small box sticks out towards +z and shows which way the figure faces.
    const auto body = engine::MeshBuilder::Merge({
        {engine::MeshBuilder::Cylinder(0.3f, 1.2f, 12), kit::At(Vec3(0, 0.6f, 0)), Vec4(0.2f, 0.35f, 0.8f, 1.0f)},
        {engine::MeshBuilder::Sphere(0.25f, 12, 8), kit::At(Vec3(0, 1.45f, 0)), Vec4(0.95f, 0.8f, 0.65f, 1.0f)},
        {engine::MeshBuilder::Box(Vec3(0.2f, 0.1f, 0.25f)), kit::At(Vec3(0, 1.45f, 0.25f)), Vec4(0.3f, 0.2f, 0.1f, 1.0f)},
    });
    bodyObject->AddComponent<engine::MeshRenderer>(body, kit::Paint())->SetCastsBlobShadow(true);
    AddClips(*figure);

    auto* walker = figure->AddComponent<WaypointWalker>();
    walker->pathContainer = &path;
    walker->pathtype = engine::PathType::Curved;
    walker->looptype = WaypointWalker::LoopType::loop;
    walker->closePath = true;
    walker->orientToPath = true;
    // Locking X and Z leaves only the turn about the vertical axis, so the figure stays upright.
    walker->lockAxis = engine::Axes::X | engine::Axes::Z;
    walker->lookAhead = 0.01f;
    walker->speed = 2.0f;
    walker->StopAtPoint = {0.0f, 0.0f, kWalkerSampleStopSeconds};
    // These names have to equal the clip names given in AddClips.
    walker->walkAnim = "Walk";
    walker->idleAnim = "Idle";
    walker->crossfade = true;
    walker->onStart = true;
}

}  // namespace

void BuildWalkerSampleScene(engine::Scene& scene) {
    // A named local, so that the scope lasts until the function returns and spans all four steps.
    engine::Engine::BuildScope build(scene.GetEngine());
    AddScenery(scene);
    PathManager* path = AddPath(scene);
    AddTrail(scene);
    AddFigure(scene, *path);
}

void RegisterWalkerSampleScene(engine::Engine& engine) {
    engine.Scenes().Register(kWalkerSampleSceneName, [](engine::Scene& scene) { BuildWalkerSampleScene(scene); });
}

}  // namespace game
