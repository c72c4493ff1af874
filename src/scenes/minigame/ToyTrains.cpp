/*
 * Builds the toy trains from code: a template per kind which, given a root object, fills it with
 * an engine and the cars behind it. Meshes are merged from coloured primitives once per kind and
 * shared by later trains. A car gets its look, a kinematic body, a solid box, a tagged trigger, an
 * AddForce and a RailGuide that holds it on the track; the engine also gets sound and the list of
 * the cars behind it. The templates are registered under the names of the kinds.
 */
#include "scenes/minigame/ToyTrains.h"

#include <vector>

#include "core/SceneIds.h"
#include "minigame/AddForce.h"
#include "minigame/DetectChild.h"
#include "minigame/SoundManagerPaperTrain.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "scenes/kit/Paint.h"

namespace game {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

// A pair of colours. In kLiveries the first index comes from KindIndex and the second is 0 for the
// engine, 1 for the cars behind it.
struct Livery {
    Vec4 body;
    Vec4 trim;
};

/// The engine's colours and its cars' for each kind.
const Livery kLiveries[3][2] = {
    {{{0.90f, 0.26f, 0.22f, 1.0f}, {0.98f, 0.85f, 0.30f, 1.0f}}, {{0.98f, 0.80f, 0.30f, 1.0f}, {0.90f, 0.30f, 0.25f, 1.0f}}},
    {{{0.20f, 0.45f, 0.85f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}}, {{0.45f, 0.75f, 0.95f, 1.0f}, {0.18f, 0.40f, 0.78f, 1.0f}}},
    {{{0.20f, 0.62f, 0.35f, 1.0f}, {0.98f, 0.90f, 0.40f, 1.0f}}, {{0.60f, 0.85f, 0.45f, 1.0f}, {0.90f, 0.55f, 0.20f, 1.0f}}},
};

const Vec4 kWheel{0.16f, 0.16f, 0.18f, 1.0f};
const Vec4 kWindow{0.96f, 0.97f, 1.0f, 1.0f};

// An unknown kind falls back to 0, the small train, just as Cars falls back to 3; the two must
// agree on the kinds.
int KindIndex(const std::string& kind) {
    if (kind == ToyTrains::kLarge) return 1;
    if (kind == ToyTrains::kVeryLong) return 2;
    return 0;
}

MeshBuilder::Part Part(const engine::MeshPtr& mesh, const Vec3& at, const Vec4& colour,
                       const engine::Quat& turn = engine::QuatIdentity()) {
    MeshBuilder::Part p;
    p.mesh = mesh;
    // The turn acts first, about the part's own origin, and the move after it; swapped, the offset
    // would be turned as well.
    p.transform = kit::At(at) * glm::mat4_cast(turn);
    p.colour = colour;
    return p;
}

/// Four wheels under a car (its middle at the origin, 0.3 over the table).
void AddWheels(std::vector<MeshBuilder::Part>& parts) {
    static const engine::MeshPtr wheel = MeshBuilder::Cylinder(0.17f, 0.08f, 12);
    const engine::Quat side = engine::QuatFromEulerDegrees(Vec3(0.0f, 0.0f, 90.0f));
    for (float x : {-0.36f, 0.36f}) {
        for (float z : {-0.42f, 0.42f}) parts.push_back(Part(wheel, Vec3(x, -0.12f, z), kWheel, side));
    }
}

engine::MeshPtr EngineMesh(const Livery& l) {
    std::vector<MeshBuilder::Part> parts;
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.78f, 0.16f, 1.30f)), Vec3(0.0f, -0.02f, 0.0f), l.trim));
    parts.push_back(Part(MeshBuilder::Cylinder(0.28f, 0.8f, 14), Vec3(0.0f, 0.28f, 0.22f), l.body,
                         engine::QuatFromEulerDegrees(Vec3(90.0f, 0.0f, 0.0f))));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.76f, 0.62f, 0.5f)), Vec3(0.0f, 0.36f, -0.38f), l.body));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.86f, 0.08f, 0.62f)), Vec3(0.0f, 0.70f, -0.38f), l.trim));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.78f, 0.2f, 0.3f)), Vec3(0.0f, 0.42f, -0.38f), kWindow));
    parts.push_back(Part(MeshBuilder::Cone(0.1f, 0.16f, 0.34f, 10), Vec3(0.0f, 0.70f, 0.45f), kWheel));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.7f, 0.12f, 0.08f)), Vec3(0.0f, 0.0f, 0.66f), kWheel));
    AddWheels(parts);
    return MeshBuilder::Merge(parts);
}

engine::MeshPtr CarMesh(const Livery& l) {
    std::vector<MeshBuilder::Part> parts;
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.78f, 0.52f, 1.30f)), Vec3(0.0f, 0.20f, 0.0f), l.body));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.86f, 0.08f, 1.36f)), Vec3(0.0f, 0.50f, 0.0f), l.trim));
    // Wider than the body by 0.02 but 0.32 shorter, so the windows stand out by 0.01 on each side
    // while the ends stay in the body colour.
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.80f, 0.16f, 0.98f)), Vec3(0.0f, 0.28f, 0.0f), kWindow));
    parts.push_back(Part(MeshBuilder::Box(Vec3(0.80f, 0.06f, 1.30f)), Vec3(0.0f, -0.02f, 0.0f), l.trim));
    AddWheels(parts);
    return MeshBuilder::Merge(parts);
}

void FillTrain(GameObject& root, const std::string& kind) {
    engine::Scene& scene = root.GetScene();
    const int cars = ToyTrains::Cars(kind);
    const Livery* livery = kLiveries[KindIndex(kind)];
    // Outlives the single train; the references below point into this array, so assigning to them
    // fills the cache for the kind.
    static engine::MeshPtr meshes[3][2];
    engine::MeshPtr& engineMesh = meshes[KindIndex(kind)][0];
    engine::MeshPtr& carMesh = meshes[KindIndex(kind)][1];
    if (!engineMesh) engineMesh = EngineMesh(livery[0]);
    if (!carMesh) carMesh = CarMesh(livery[1]);

    std::vector<engine::Ref<GameObject>> others;
    GameObject* engineCar = nullptr;
    for (int i = 0; i < cars; ++i) {
        const bool isEngine = i == 0;
        GameObject* car = scene.CreateObject(isEngine ? ObjectNames::kTrainEngine
                                                      : ObjectNames::kTrainEngine + std::to_string(i),
                                             &root);
        // The engine stands at the root and car i is i spacings behind it along −z. The height
        // equals RailGuide's default rideHeight.
        car->GetTransform().SetLocalPosition(Vec3(0.0f, 0.3f, -ToyTrains::kCarSpacing * static_cast<float>(i)));
        kit::AddMesh(scene, "Look", car, isEngine ? engineMesh : carMesh, Vec4(1.0f), true);
        auto* body = car->AddComponent<engine::Rigidbody>();
        // RailGuide writes the car's transform itself, so physics must neither push the car nor
        // pull it down.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        GameObject* solid = isEngine ? scene.CreateObject(ObjectNames::kCapsule, car) : car;
        auto* box = solid->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(0.62f, 0.6f, 1.0f));
        box->SetCenter(Vec3(0.0f, 0.05f, 0.0f));
        GameObject* volume = scene.CreateObject("TrainBody", car);
        volume->SetTag(Tags::kTrainBody);
        auto* trigger = volume->AddComponent<engine::BoxCollider>();
        trigger->SetTrigger(true);
        // Lies wholly inside the solid box: in height, for example, −0.1 … 0.3 against −0.25 …
        // 0.35.
        trigger->SetSize(Vec3(0.5f, 0.4f, 0.85f));
        trigger->SetCenter(Vec3(0.0f, 0.1f, 0.0f));
        scene.CreateObject(ObjectNames::kFrontdir, car)->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.5f));
        scene.CreateObject(ObjectNames::kBackdir, car)->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -0.5f));
        auto* force = car->AddComponent<AddForce>();
        force->isEngine = isEngine;
        force->isLastBogi = i == cars - 1;
        car->AddComponent<RailGuide>();
        if (isEngine) {
            engineCar = car;
            auto* source = car->AddComponent<engine::AudioSource>();
            source->SetClip(engine::SynthClips::ToyEngine());
            source->SetLoop(true);
            source->SetVolume(0.18f);
            car->AddComponent<SoundManagerPaperTrain>();
        } else {
            others.emplace_back(car);
        }
    }
    // Added after the loop, when the list is complete. Cars returns at least 3, so engineCar has
    // been set.
    engineCar->AddComponent<DetectChild>()->child = others;
}

}  // namespace

namespace ToyTrains {

int Cars(const std::string& kind) {
    if (kind == kLarge) return 5;
    if (kind == kVeryLong) return 8;
    return 3;
}

// Spacings between car middles plus half a car at either end: a small train has 2 spacings and one
// car length.
float Length(const std::string& kind) { return kCarSpacing * static_cast<float>(Cars(kind) - 1) + kCarLength; }

void Register(engine::Engine& engine) {
    for (const char* kind : {kSmall, kLarge, kVeryLong}) {
        const std::string name = kind;
        // The name is captured by value as a string, so the template can still use it after this
        // loop has ended.
        engine.GetResources().RegisterTemplate(name, [name](GameObject& root) { FillTrain(root, name); });
    }
}

}  // namespace ToyTrains

}  // namespace game
