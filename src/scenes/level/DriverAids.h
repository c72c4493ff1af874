#pragma once
// What a driving level shows the driver of the way ahead, built from its data:
// the signal repeater ("SignalRepeater": "Signal RED 240 m"), the route guidance
// before each junction ("RouteGuidance": "Harbour: keep right"), the wrong-line
// notice ("WrongLineNotice"), the speed limit beside the speed read-out
// ("SpeedLimitSign") with the trackside speed boards and their warning boards,
// the guard that keeps the trackside camera effect out of the way, the calls at
// the stations on the way ("StationCallCard": "Oasis: open the doors for the
// passengers"), and the pause while the phone is held upright.

#include "level/DrivingRoute.h"
#include "level/LevelData.h"
#include "level/RouteMap.h"
#include "scenes/level/TrafficBuilder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class CameraEffectGuard;
class LevelManager;
class RouteGuidance;
class SignalRepeater;
class SpeedLimitWatch;
class StationCalls;
class StationStop;
class TrainController;

struct DriverAids {
    SignalRepeater* repeater = nullptr;
    RouteGuidance* guidance = nullptr;
    SpeedLimitWatch* limits = nullptr;
    CameraEffectGuard* cameraGuard = nullptr;
    StationCalls* calls = nullptr;
};

struct DriverAidsContext {
    DrivingRoute route;
    RouteMapPtr map;
    float locomotiveHalfLength = 4.5f;
    /// Metres from the locomotive's front to the end of its last coach.
    float trainLength = 50.0f;
    /// The chosen locomotive's braking: metres to a stand per m/s.
    float brakeSeconds = 2.66f;
    StationStop* stop = nullptr;
    LevelManager* manager = nullptr;
    TrainController* controller = nullptr;
};

/// Builds them on `hud` (the level screen's shared group) for `level` as `built` laid it.
DriverAids BuildDriverAids(engine::Scene& scene, engine::GameObject* hud, const LevelData& level, const TrafficBuild& built,
                           const DriverAidsContext& context);

}  // namespace game
