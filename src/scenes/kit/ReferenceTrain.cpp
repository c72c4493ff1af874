/*
 * Builds a jointed physics train standing on a track path. Each car is placed from its distance
 * along the line, gets a box body with two guide shoes, is coupled to the car before it and then
 * receives hinged wheels. Cars must be made from front to back, because a coupling looks up the
 * previous body in train.cars. The returned Train holds the bodies for the caller.
 */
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

engine::Rigidbody* AddBody(engine::GameObject& g, float mass, const TrainPhysics& physics) {
    auto* rb = g.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(physics.drag);
    rb->SetAngularDrag(physics.angularDrag);
    return rb;
}

// The wheel is parented to the train's root rather than to the car, so only the hinge ties it to
// `car`. `carPose` is the pose at rail level, without the body height, and offset.y is not used:
// the radius alone sets the axle's height.
engine::Rigidbody* AddWheel(engine::Scene& scene, engine::GameObject* parent, engine::Rigidbody& car,
                            const TrackPose& carPose, const Vec3& offset, float mass, const TrainPhysics& physics) {
    engine::GameObject* g = scene.CreateObject("Wheel", parent);
    g->GetTransform().SetPositionAndRotation(carPose.position + carPose.Right() * offset.x + carPose.Forward() * offset.z +
                                                 Vec3(0.0f, physics.wheelRadius, 0.0f),
                                             carPose.Rotation());
    auto* cyl = g->AddComponent<engine::CylinderCollider>();
    cyl->SetDirection(0);
    cyl->SetRadius(physics.wheelRadius);
    cyl->SetHeight(physics.wheelWidth);
    cyl->SetFriction(physics.wheelFriction);
    engine::Rigidbody* rb = AddBody(*g, mass, physics);
    rb->SetMaxAngularVelocity(physics.wheelMaxAngularVelocity);
    auto* hinge = g->AddComponent<engine::HingeJoint>();
    // Wheel and car start with the same rotation, so the wheel's x axis points across the car.
    hinge->SetAxis(Vec3(1.0f, 0.0f, 0.0f));
    hinge->SetConnectedBody(&car);
    return rb;
}

}  // namespace

Train BuildReferenceTrain(engine::Scene& scene, const TrackPath& path, float frontDistance, const TrainPhysics& physics,
                          const std::string& name) {
    Train train;
    train.root = scene.CreateObject(name);
    for (int c = 0; c <= physics.coaches; ++c) {
        const bool loco = c == 0;
        // With a body 9 long, a spacing of 10 and the front at 30, the centres are 25.5, 15.5, 5.5
        // and -4.5; the last needs the branch below.
        const float centre = frontDistance - 0.5f * physics.bodySize.z - static_cast<float>(c) * physics.carSpacing;
        TrackPose pose = path.PoseAt(centre);
        if (centre < 0.0f) {
            // Behind the start of the line: continue straight backwards.
            const TrackPose start = path.PoseAt(0.0f);
            // `centre` is negative here, so adding it along the forward direction moves the car
            // backwards.
            pose = TrackPose{start.position + start.Forward() * centre, start.heading};
        }
        engine::GameObject* car = scene.CreateObject(loco ? "Locomotive" : "Coach" + std::to_string(c), train.root);
        car->SetTag(loco ? Tags::kEngine : Tags::kTrainBody);
        car->GetTransform().SetPositionAndRotation(pose.position + Vec3(0.0f, physics.bodyHeight, 0.0f), pose.Rotation());
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->SetSize(physics.bodySize);
        box->SetFriction(physics.bodyFriction);
        for (float z : {physics.axleOffsetZ, -physics.axleOffsetZ}) {
            engine::GameObject* shoe = scene.CreateObject("GuideShoe", car);
            // shoeHeight counts from the rails, while the car's origin is bodyHeight above them.
            shoe->GetTransform().SetLocalPosition(Vec3(0.0f, physics.shoeHeight - physics.bodyHeight, z));
            auto* shoeBox = shoe->AddComponent<engine::BoxCollider>();
            shoeBox->SetSize(physics.shoeSize);
            shoeBox->SetFriction(physics.shoeFriction);
        }
        engine::Rigidbody* rb = AddBody(*car, loco ? physics.locomotiveMass : physics.coachMass, physics);
        // Replaces the drag that AddBody has just set.
        if (!loco) rb->SetDrag(physics.drag + physics.coachDrag);
        train.cars.push_back(rb);
        if (!loco) {
            auto* coupling = car->AddComponent<engine::BallJoint>();
            // Half a spacing ahead of the coach's centre, midway to the car in front on straight
            // track.
            coupling->SetAnchor(Vec3(0.0f, 0.0f, 0.5f * physics.carSpacing));
            coupling->SetConnectedBody(train.cars[static_cast<size_t>(c) - 1]);
        }
        const float wheelMass = loco ? physics.driveWheelMass : physics.coachWheelMass;
        for (float z : AxlePositions(physics.axleOffsetZ, loco ? physics.locomotiveAxles : 2)) {
            for (float x : {-physics.wheelOffsetX, physics.wheelOffsetX}) {
                engine::Rigidbody* w = AddWheel(scene, train.root, *rb, pose, Vec3(x, 0.0f, z), wheelMass, physics);
                train.wheels.push_back(w);
                // Drive wheels are listed in both vectors.
                if (loco) train.driveWheels.push_back(w);
            }
        }
    }
    // Needs at least one car, so physics.coaches must not be negative.
    train.locomotive = train.cars.front();
    return train;
}

}  // namespace game
