#include "scenes/kit/ReferenceTrain.h"

#include "core/SceneIds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "level/LocomotiveTuning.h"

namespace game {

using engine::Vec3;

namespace {

engine::Rigidbody* AddBody(engine::GameObject& g, float mass, const TrainSpec& spec) {
    auto* rb = g.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(spec.drag);
    rb->SetAngularDrag(spec.angularDrag);
    return rb;
}

engine::Rigidbody* AddWheel(engine::Scene& scene, engine::GameObject* parent, engine::Rigidbody& car,
                            const TrackPose& carPose, const Vec3& offset, float mass, const TrainSpec& spec) {
    engine::GameObject* g = scene.CreateObject("Wheel", parent);
    g->GetTransform().SetPositionAndRotation(carPose.position + carPose.Right() * offset.x + carPose.Forward() * offset.z +
                                                 Vec3(0.0f, spec.wheelRadius, 0.0f),
                                             carPose.Rotation());
    auto* cyl = g->AddComponent<engine::CylinderCollider>();
    cyl->SetDirection(0);
    cyl->SetRadius(spec.wheelRadius);
    cyl->SetHeight(spec.wheelWidth);
    cyl->SetFriction(spec.wheelFriction);
    engine::Rigidbody* rb = AddBody(*g, mass, spec);
    rb->SetMaxAngularVelocity(spec.wheelMaxAngularVelocity);
    auto* hinge = g->AddComponent<engine::HingeJoint>();
    hinge->SetAxis(Vec3(1.0f, 0.0f, 0.0f));
    hinge->SetConnectedBody(&car);
    return rb;
}

}  // namespace

Train BuildReferenceTrain(engine::Scene& scene, const TrackPath& path, float frontDistance, const TrainSpec& spec,
                          const std::string& name) {
    Train train;
    train.root = scene.CreateObject(name);
    for (int c = 0; c <= spec.coaches; ++c) {
        const bool loco = c == 0;
        const float centre = frontDistance - 0.5f * spec.bodySize.z - static_cast<float>(c) * spec.carSpacing;
        TrackPose pose = path.PoseAt(centre);
        if (centre < 0.0f) {
            // Behind the start of the line: continue straight backwards.
            const TrackPose start = path.PoseAt(0.0f);
            pose = TrackPose{start.position + start.Forward() * centre, start.heading};
        }
        engine::GameObject* car = scene.CreateObject(loco ? "Locomotive" : "Coach" + std::to_string(c), train.root);
        car->SetTag(loco ? Tags::kEngine : Tags::kTrainBody);
        car->GetTransform().SetPositionAndRotation(pose.position + Vec3(0.0f, spec.bodyHeight, 0.0f), pose.Rotation());
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->SetSize(spec.bodySize);
        box->SetFriction(spec.bodyFriction);
        for (float z : {spec.axleOffsetZ, -spec.axleOffsetZ}) {
            engine::GameObject* shoe = scene.CreateObject("GuideShoe", car);
            shoe->GetTransform().SetLocalPosition(Vec3(0.0f, spec.shoeHeight - spec.bodyHeight, z));
            auto* shoeBox = shoe->AddComponent<engine::BoxCollider>();
            shoeBox->SetSize(spec.shoeSize);
            shoeBox->SetFriction(spec.shoeFriction);
        }
        engine::Rigidbody* rb = AddBody(*car, loco ? spec.locomotiveMass : spec.coachMass, spec);
        train.cars.push_back(rb);
        if (!loco) {
            auto* coupling = car->AddComponent<engine::BallJoint>();
            coupling->SetAnchor(Vec3(0.0f, 0.0f, 0.5f * spec.carSpacing));
            coupling->SetConnectedBody(train.cars[static_cast<size_t>(c) - 1]);
        }
        const float wheelMass = loco ? spec.driveWheelMass : spec.coachWheelMass;
        for (float z : AxlePositions(spec.axleOffsetZ, loco ? spec.locomotiveAxles : 2)) {
            for (float x : {-spec.wheelOffsetX, spec.wheelOffsetX}) {
                engine::Rigidbody* w = AddWheel(scene, train.root, *rb, pose, Vec3(x, 0.0f, z), wheelMass, spec);
                train.wheels.push_back(w);
                if (loco) train.driveWheels.push_back(w);
            }
        }
    }
    train.locomotive = train.cars.front();
    return train;
}

}  // namespace game
