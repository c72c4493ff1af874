#pragma once
// How each garage locomotive is built for driving: the parts of its train's
// physics that belong to the locomotive — the wheels' size, how many axles it
// drives, its masses, its wheels' grip and its coaches' drag. The torque on a
// driven wheel, the lever's drag on the body and the wheels' spin limit belong
// to the driving code and are the same for every train, so a locomotive's top
// speed and pull follow from these: bigger wheels reach a higher speed at the
// spin limit but pull less each, more driven axles pull more, a lighter train
// gets away quicker.
//
// The lever's response: at lever L the body's drag (1 − L) and the coaches'
// drag pull against L × the pull, so the train settles at
//     L · Pull / (bodyMass · (1 − L) + trainDrag)   m/s.
// A light body on heavy wheels (their weight is the grip) leaves the coaches'
// drag to set that speed, so it rises evenly with the lever: about a quarter
// of the top speed at 25 %, half at 50 %, three quarters at 75 %, and at full
// lever (from about 90 %) the wheels reach their spin limit (trainDrag is a
// fifth short of holding the train below it).

#include <algorithm>
#include <vector>

namespace game {

struct LocomotiveTuning {
    float wheelRadius = 0.4075f;     ///< m, every wheel of the train (coaches' too)
    int drivenAxles = 2;             ///< the locomotive's axles, each a driven wheel each side
    float bodyMass = 1410.0f;        ///< kg, the locomotive's body (it carries the lever's drag)
    float wheelMass = 8190.0f;       ///< kg, each of its wheels
    float wheelFriction = 0.9f;
    /// kg/s: the train's resistance proportional to the speed that the lever
    /// does not set (the coaches' drag, and the spin drag of every wheel).
    float trainDrag = 5020.0f;

    int DrivenWheels() const { return 2 * drivenAxles; }
    /// m/s with every wheel at its spin limit.
    float TopSpeed() const;
    /// N at full lever in forward gear: every driven wheel's torque over its radius.
    float Pull() const;
    /// kg: the body and its wheels.
    float Mass() const { return bodyMass + static_cast<float>(DrivenWheels()) * wheelMass; }
    /// kg/s of `trainDrag` that the wheels' spin drag and their running take on a
    /// train of `coachWheels` wheels of `coachWheelMass` kg behind the locomotive,
    /// at the wheels' angular drag `angularDrag` (measured on level track).
    float WheelDrag(int coachWheels, float coachWheelMass, float angularDrag) const;
    /// m/s the train settles at with the lever at `lever` (0–1), at most the top
    /// speed: on level track, or against `gradePull` newtons of the train's weight
    /// along a grade (GradePull; negative down a grade, where it helps).
    float SteadySpeed(float lever, float gradePull = 0.0f) const;
    /// The lever (0–1) at which the train settles at `speed` m/s (1 at the top speed
    /// and above, and where the lever cannot hold it), against `gradePull` newtons.
    float LeverFor(float speed, float gradePull = 0.0f) const;
    /// Newtons of the weight of a train of `trainMass` kg that pull it back on a
    /// `grade` (rise per metre; negative: forward, downhill).
    static float GradePull(float trainMass, float grade);
};

/// Where a car's `axles` axles sit along it, front first: metres ahead of the
/// car's centre, the end ones `endAxle` ahead and behind, the others spread
/// evenly between them.
std::vector<float> AxlePositions(float endAxle, int axles);

/// The tuning of locomotive `index` (0 … 8, garage order); the first one's for anything else.
LocomotiveTuning TuningOf(int index);

/// How a level train brakes. Measured on level track with the level's physics
/// (full brake, or the brake with the panic flag set, from a steady speed): the
/// wheels' drag, rising while the brake is held, and the coaches' drag slow it,
/// and the last half metre a second the held wheels stop, so the way to a stand
/// is nearly proportional to the speed at which braking starts. A grade
/// lengthens it downhill and shortens it uphill, also nearly in proportion to
/// the speed (measured on 3 % either way: a few metres from the top speed).
/// Re-measure (StopPredictorTest and GradeDrivingTest print the figures) when the
/// physics step or a locomotive's tuning changes.
struct BrakingModel {
    /// Metres to a stand per m/s of speed, brake held.
    float brakeSeconds = 2.64f;
    /// The same with the panic brakes set.
    float panicSeconds = 1.06f;
    /// Metres less per m/s of speed and per unit of grade (rise per metre) climbing, brake held.
    static constexpr float kGradeSeconds = 2.3f;

    /// Metres the train runs from `speed` m/s until it stands, the brake held from
    /// now on, on a `grade` (rise per metre; negative downhill).
    float StopDistance(float speed, bool panic, float grade = 0.0f) const {
        const float seconds = panic ? panicSeconds : brakeSeconds;
        // The panic brake stops in less time, so a grade has less time to act.
        return speed * std::max(0.0f, seconds - grade * kGradeSeconds * seconds / brakeSeconds);
    }
};

/// The measured braking of locomotive `index` (0 … 8) at the head of a level train.
BrakingModel LocomotiveBraking(int index);

}  // namespace game
