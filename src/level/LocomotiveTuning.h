#pragma once
// How each garage locomotive is built for driving: the parts of its train's
// physics that belong to the locomotive — the wheels' size, how many axles it
// drives, its masses and its wheels' grip. The torque on a driven wheel, the
// drags and the wheels' spin limit belong to the driving code and are the same
// for every train, so a locomotive's top speed and pull follow from these:
// bigger wheels reach a higher speed at the spin limit but pull less each,
// more driven axles pull more, a lighter train gets away quicker, and the body's
// share of the train's mass decides how hard the lever's idle drag slows it.

#include <vector>

namespace game {

struct LocomotiveTuning {
    float wheelRadius = 0.4f;        ///< m, every wheel of the train (coaches' too)
    int drivenAxles = 2;             ///< the locomotive's axles, each a driven wheel each side
    float bodyMass = 36000.0f;       ///< kg, the locomotive's body
    float wheelMass = 3000.0f;       ///< kg, each of its wheels
    float wheelFriction = 0.9f;

    int DrivenWheels() const { return 2 * drivenAxles; }
    /// m/s with every wheel at its spin limit.
    float TopSpeed() const;
    /// N at full lever in forward gear: every driven wheel's torque over its radius.
    float Pull() const;
    /// kg: the body and its wheels.
    float Mass() const { return bodyMass + static_cast<float>(DrivenWheels()) * wheelMass; }
};

/// Where a car's `axles` axles sit along it, front first: metres ahead of the
/// car's centre, the end ones `endAxle` ahead and behind, the others spread
/// evenly between them.
std::vector<float> AxlePositions(float endAxle, int axles);

/// The tuning of locomotive `index` (0 … 8, garage order); the first one's for anything else.
LocomotiveTuning TuningOf(int index);

/// How a level train brakes. Measured on level track with the level's physics
/// (full brake, or the brake with the panic flag set, from a steady speed): the
/// body's drag of 1 at lever 0 and the wheels' drag slow it about exponentially,
/// so the way to a stand is nearly proportional to the speed at which braking
/// starts. Re-measure (StopPredictorTest prints the figures) when the physics
/// step or a locomotive's tuning changes.
struct BrakingModel {
    /// Metres to a stand per m/s of speed, brake held.
    float brakeSeconds = 1.9f;
    /// The same with the panic brakes set.
    float panicSeconds = 1.18f;

    /// Metres the train runs from `speed` m/s until it stands, the brake held from now on.
    float StopDistance(float speed, bool panic) const { return speed * (panic ? panicSeconds : brakeSeconds); }
};

/// The measured braking of locomotive `index` (0 … 8) at the head of a level train.
BrakingModel LocomotiveBraking(int index);

}  // namespace game
