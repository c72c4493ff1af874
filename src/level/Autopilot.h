#pragma once
// A driver for tests and demonstrations that uses only the player's controls:
// it moves the visible throttle lever's handle value, holds the brake button and
// taps the turn buttons (and, at dusk and night, the headlight's) with a finger
// (touches injected through the input system). It knows the route from the level data: it accelerates, keeps under
// the speed the curves and the level's speed limits allow, chooses the branch
// the level wants before each junction, stops short of a red signal until it
// turns green, and brakes so that the locomotive stops at the end station's
// stop board.
//
// Runs while enabled; `--autopilot` and the script command `autopilot on|off`
// switch it (the choice holds across restarts of the level).

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "level/DriverHands.h"
#include "level/DrivingRoute.h"
#include "level/LevelData.h"
#include "level/LocomotiveTuning.h"
#include "level/TrackPath.h"

namespace engine {
class Engine;
class ScriptRunner;
}  // namespace engine

namespace game {

class SignalManager;
class TrainController;

class Autopilot : public engine::Component {
public:
    /// Wanted for the levels that start from now on (and the one running).
    static bool requested;
    /// Finger id of the autopilot's touches (scripts use 10 and up, the mouse 0).
    static constexpr int kFinger = 41;
    /// Comfortable deceleration planned for, m/s².
    static constexpr float kPlanDeceleration = 0.9f;
    /// Sideways acceleration allowed in curves, m/s².
    static constexpr float kCurveAcceleration = 1.8f;
    /// Cruising speed, m/s (a read-out of 130, well under the overspeed mark of 150).
    static constexpr float kCruiseSpeed = 26.0f;

    /// Finger id of its taps on the turn buttons.
    static constexpr int kTurnFinger = 42;
    /// Metres before a junction's volume from which the wanted turn is chosen.
    static constexpr float kTurnLookAhead = 60.0f;
    /// Metres before a red signal where the locomotive's front stops to wait for green.
    static constexpr float kSignalStopShort = 12.0f;

    /// The controls it drives with; set by the level builder.
    engine::Ref<TrainController> controller;

    /// The route; set by the level builder. Lengths in metres; `trainMass` in kg
    /// (the lever is set against the grade's pull on it).
    void SetRoute(const LevelData& level, const TrackPath& path, float locomotiveHalfLength, float trainLength,
                  float trainMass = 0.0f);
    /// The way to the end station with its junctions and signals, and the stop
    /// mark where the locomotive's front is to stop (metres along the route); call after SetRoute.
    void SetTraffic(const DrivingRoute& route, float stopMark);

    /// Switches the running level's autopilot (if any) and remembers the choice.
    static void Switch(engine::Engine& engine, bool on);

    /// Speed the driver wants at `distance` metres along the line (m/s).
    float TargetSpeed(float distance) const;
    /// Where the locomotive's front must stand for the next red signal ahead of
    /// `distance` (metres along the line), or nothing.
    std::optional<float> RedSignalStop(float distance) const;
    /// Where the locomotive's front is to stop, metres along the line.
    float StopPoint() const { return stop_; }
    bool IsBraking() const { return hands_.IsBraking(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Limit {
        float from;
        float to;
        float speed;  ///< m/s
    };
    void SelectForwardGear(TrainController& controller);
    /// Limits for the curves of `segments`, laid from `startAt` metres along the route.
    void AddCurveLimits(const std::vector<TrackSegment>& segments, float startAt);

    struct TurnPlan {
        float from;  ///< start choosing here (metres along the route)
        float to;    ///< the junction's volume ends here
        int turn;
    };

    TrackPath path_;
    std::vector<TurnPlan> turns_;
    std::vector<DrivingRoute::Signal> signals_;
    /// The chosen locomotive's braking: a red signal is approached at speed and braked for late.
    BrakingModel brakes_;
    /// The chosen locomotive's tuning: the lever that holds a speed.
    LocomotiveTuning tuning_;
    bool wantsLight_ = false;  ///< the level is at dusk or night: the headlight goes on
    float trainLength_ = 0.0f;
    float trainMass_ = 0.0f;
    std::vector<Limit> limits_;
    float stop_ = 0.0f;
    float halfLength_ = 4.5f;
    DriverHands hands_{kFinger, kTurnFinger};
};

/// The script command `autopilot on|off`; `alsoSwitch` switches the game's other autopilots with it.
void RegisterAutopilotCommand(engine::ScriptRunner& runner,
                              std::function<void(engine::Engine&, bool)> alsoSwitch = {});

}  // namespace game
