#pragma once
// A reference train for tests and tuning: a locomotive body on driven wheels
// (two axles unless its TrainPhysics asks for more), and coaches on four free wheels
// each, coupled by ball joints. Wheels are cylinders on hinges about the car's
// x axis rolling on the rail bed. Each car carries a low box "guide shoe" at
// each end axle, a little wider than the wheels, that slides between the guide
// walls: the walls never touch the spinning wheels (a spinning cylinder's side
// contact with a wall kicks it up).
//
// Tuning (the defaults, which the physics benchmark drives; the garage
// locomotives' are in LocomotiveTuning.h, and a level's train is built by
// LevelTrainPhysics). The speed read-out is 5 × the first wheel's speed
// (m/s) and wheels are limited to 80 rad/s, so a 0.4 m wheel gives a top speed
// of 32 m/s (read-out 160).
// The lever sets the locomotive's drag to 1 − lever against a torque of
// lever × 20000 N·m on each driven wheel, added once per 60 Hz frame: over the
// 50 Hz fixed steps that is 1.2 × 4 × 20000 / 0.4 = 240 kN at full lever (with a
// double push in one step of five). A 36 t body on four 3 t driven wheels puts
// 118 kN on each of them: grip (0.9 × 0.9) for 95 kN a wheel, so they do not
// spin. The terminal speed at lever L is about 240 kN · L / (36 t · (1 − L)) =
// 6.7 · L / (1 − L) m/s: 2.2 at 0.25, 6.7 at 0.5, 20 at 0.75, the wheel limit
// from about 0.83 on.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Rigidbody;
class Scene;
}  // namespace engine

namespace game {

/// What a reference train is made of for the physics: its cars, masses, wheels,
/// body boxes, guide shoes and drags.
struct TrainPhysics {
    int coaches = 4;
    float locomotiveMass = 36000.0f;  ///< kg, body only
    float coachMass = 8000.0f;
    float driveWheelMass = 3000.0f;
    float coachWheelMass = 500.0f;
    float wheelRadius = 0.4f;
    float wheelWidth = 0.2f;
    float wheelFriction = 0.9f;
    float wheelMaxAngularVelocity = 80.0f;  ///< rad/s
    float bodyFriction = 0.3f;
    engine::Vec3 bodySize{1.2f, 0.6f, 3.2f};
    float bodyHeight = 0.9f;     ///< height of the body's centre
    float wheelOffsetX = 0.55f;  ///< axle half-width to the wheel's centre
    float axleOffsetZ = 1.0f;    ///< car centre to each end axle
    int locomotiveAxles = 2;     ///< driven axles, spread evenly between the end ones (coaches have two)
    float carSpacing = 4.0f;     ///< centre to centre
    engine::Vec3 shoeSize{1.34f, 0.3f, 0.4f};  ///< guide shoe: 3 cm play each side between 0.75 m walls
    float shoeHeight = 0.3f;                   ///< height of the shoe's centre (clear of the bed, below the wall tops)
    float shoeFriction = 0.2f;
    float drag = 0.0f;
    /// The coaches' bodies' drag (the train's resistance that the lever does not set).
    float coachDrag = 0.0f;
    float angularDrag = 0.05f;

    /// kg: every car and wheel (a grade pulls on all of it).
    float TotalMass() const {
        return locomotiveMass + static_cast<float>(2 * locomotiveAxles) * driveWheelMass +
               static_cast<float>(coaches) * (coachMass + 4.0f * coachWheelMass);
    }
};

struct Train {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* locomotive = nullptr;
    std::vector<engine::Rigidbody*> cars;         ///< locomotive first
    std::vector<engine::Rigidbody*> driveWheels;  ///< the locomotive's wheels
    std::vector<engine::Rigidbody*> wheels;       ///< every wheel, locomotive's first
};

/// Builds the train on `path` with the locomotive's front `frontDistance` metres
/// along it and the coaches behind. The locomotive is tagged "Engine", the
/// coaches "TrainBody".
Train BuildReferenceTrain(engine::Scene& scene, const TrackPath& path, float frontDistance,
                          const TrainPhysics& physics = TrainPhysics{}, const std::string& name = "Train");

}  // namespace game
