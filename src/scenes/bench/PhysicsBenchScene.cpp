/*
 * Builds a closed oval of walls and trigger boxes and sets a five-car train on its first straight.
 * BenchOval lays out the chords once, and walls and triggers are both placed from that path, so
 * they stay in step. The monitor is created before both triggers and train, because each trigger
 * box keeps a reference to it and the train hands it the locomotive and the driven wheels.
 */
#include "scenes/bench/PhysicsBenchScene.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "level/PhysicsBenchMonitor.h"
#include "level/TrackPath.h"

namespace game {

using engine::Vec3;

namespace {

constexpr float kChord = 2.0f;
constexpr int kStraightChords = 60;
// Over a half turn each chord bends by 180 / 94 ≈ 1.915°, so 2 m chords give a radius of 1 /
// sin(0.957°) ≈ 59.8 m. Changing the chord's length or this count changes the radius.
constexpr int kCurveChords = 94;
constexpr int kTriggers = 30;
constexpr int kCars = 5;
constexpr float kDrag = 0.1f;
// The cars stand on the first straight: car c at z = kTrainStartZ − 4c. (At
// z = −4c the four cars behind the locomotive would stand on the last chords of
// the closing curve, which lie behind the origin, with their wheels inside its walls.)
constexpr float kTrainStartZ = 20.0f;
/// The Godot 3 peer's solver passes (its Bullet's default).
constexpr int kPeerSolverIterations = 10;

/// 120 m straight, 180° curve of radius 60 m, 120 m straight, the same curve: 308 chords.
TrackPath BenchOval() {
    const float turn = 180.0f / static_cast<float>(kCurveChords);
    TrackPath p;
    p.AddChords(kStraightChords, kChord, 0.0f)
        .AddChords(kCurveChords, kChord, turn)
        .AddChords(kStraightChords, kChord, 0.0f)
        .AddChords(kCurveChords, kChord, turn);
    return p;
}

void BuildWalls(engine::Scene& scene, const TrackPath& oval) {
    engine::GameObject* walls = scene.CreateObject("Walls");
    for (const TrackChord& c : oval.Chords()) {
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject* g = scene.CreateObject("Wall", walls);
            // The box is centred half a chord along and stands on y = 0. Its inner face lies 0.75
            // − 0.05 = 0.70 m from the centre line, 5 cm outside the wheels' outer faces at 0.55 +
            // 0.10 = 0.65 m.
            g->GetTransform().SetPositionAndRotation(
                c.start + c.Right() * (0.75f * side) + Vec3(0.0f, 0.25f, 0.0f) + c.Forward() * 1.0f, c.Rotation());
            auto* box = g->AddComponent<engine::BoxCollider>();
            // The extra 5 cm over the 2 m chord closes the joints: on the outside of a bend
            // neighbouring ends would otherwise part by about 0.8 × 0.033 ≈ 0.027 m.
            box->SetSize(Vec3(0.1f, 0.5f, 2.05f));
            box->SetFriction(0.05f);
        }
    }
}

void BuildTriggers(engine::Scene& scene, const TrackPath& oval, PhysicsBenchMonitor& monitor) {
    const auto& chords = oval.Chords();
    for (int i = 0; i < kTriggers; ++i) {
        // Multiplying before dividing spreads the boxes over the whole oval although 308 / 30 is
        // not whole: box 3 takes chord 924 / 30 = 30, box 29 chord 297.
        const size_t chord = static_cast<size_t>(i) * chords.size() / kTriggers;
        engine::GameObject* g = scene.CreateObject("Trigger" + std::to_string(i));
        g->GetTransform().SetPosition(chords[chord].start + Vec3(0.0f, 1.0f, 0.0f));
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(4.0f));
        box->SetTrigger(true);
        g->AddComponent<PhysicsBenchTrigger>(monitor);
    }
}

engine::Rigidbody* AddBody(engine::GameObject& g, float mass) {
    auto* rb = g.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(kDrag);
    rb->SetAngularDrag(kDrag);
    return rb;
}

void BuildTrain(engine::Scene& scene, PhysicsBenchMonitor& monitor) {
    engine::GameObject* train = scene.CreateObject("Train");
    std::vector<engine::Rigidbody*> cars;
    std::vector<engine::Rigidbody*> drivenWheels;
    for (int c = 0; c < kCars; ++c) {
        const float z = kTrainStartZ - 4.0f * static_cast<float>(c);
        engine::GameObject* car = scene.CreateObject(c == 0 ? "Locomotive" : "Car" + std::to_string(c), train);
        car->GetTransform().SetPosition(Vec3(0.0f, 0.9f, z));
        car->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1.2f, 0.6f, 3.2f));
        engine::Rigidbody* body = AddBody(*car, c == 0 ? 800.0f : 400.0f);
        if (c > 0) {
            auto* coupling = car->AddComponent<engine::BallJoint>();
            // Cars stand 4 m apart, so 2 m ahead of this car's centre is midway to the car in
            // front.
            coupling->SetAnchor(Vec3(0.0f, 0.0f, 2.0f));
            coupling->SetConnectedBody(cars.back());
        }
        // Added only after the coupling is made, so that cars.back() above is still the car in
        // front.
        cars.push_back(body);
        for (float dz : {1.0f, -1.0f}) {
            for (float x : {-0.55f, 0.55f}) {
                // A wheel hangs under the train, not under its car: it is a body of its own, and
                // the hinge alone ties it to the car.
                engine::GameObject* wheel = scene.CreateObject("Wheel", train);
                wheel->GetTransform().SetPosition(Vec3(x, 0.4f, z + dz));
                auto* cyl = wheel->AddComponent<engine::CylinderCollider>();
                cyl->SetDirection(0);
                cyl->SetRadius(0.4f);
                cyl->SetHeight(0.2f);
                cyl->SetFriction(0.9f);
                engine::Rigidbody* wrb = AddBody(*wheel, 40.0f);
                auto* hinge = wheel->AddComponent<engine::HingeJoint>();
                hinge->SetAxis(Vec3(1.0f, 0.0f, 0.0f));
                hinge->SetConnectedBody(body);
                if (c == 0) drivenWheels.push_back(wrb);
            }
        }
    }
    monitor.SetLocomotive(cars.front(), drivenWheels);
}

}  // namespace

void BuildPhysicsBenchScene(engine::Scene& scene) {
    engine::GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<engine::PlaneCollider>()->SetFriction(0.9f);
    auto* monitor = scene.CreateObject("PhysicsBench")->AddComponent<PhysicsBenchMonitor>();
    const TrackPath oval = BenchOval();
    BuildWalls(scene, oval);
    BuildTriggers(scene, oval, *monitor);
    BuildTrain(scene, *monitor);
    monitor->SetCentreLine(oval);
}

void RegisterPhysicsBenchScene(engine::Engine& engine) {
    engine.Scenes().Register("PhysicsBench", BuildPhysicsBenchScene);
    // The world is set up before the shared builder runs, so both scenes differ in physics
    // settings only, not in layout.
    engine.Scenes().Register("PhysicsBenchLikeForLike", [](engine::Scene& scene) {
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
        world.SetSolverIterations(kPeerSolverIterations);
        world.SetCylinderContacts(false);
        BuildPhysicsBenchScene(scene);
    });
}

}  // namespace game
