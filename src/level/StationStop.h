#pragma once
// The driver's help for the stop at the end station, and the coming station on
// the screen:
// - "NextStation" names the next station ahead with its distance ("Hill Town 400 m");
// - from kShowFrom metres before the stop mark, the stop bar "StopBar": the way
//   left to the stop mark ("StopBarText": "Stop in 240 m"), the platform, the
//   stop mark, the train's front and a marker ("StopBarPredict") of where the
//   train would stand if the brake were held from now on (the chosen
//   locomotive's measured braking, harder once the panic brakes are set);
// - the brake hint of the hint layer (OnBrakeEnable) at the moment when holding
//   the brake brings the train to a stand a little short of the stop mark, and
//   its hiding (OnBrakeDisable) as soon as the driver brakes;
// - "Overspeed! Emergency brake" ("OverspeedNotice") while each emergency brake
//   an overspeed point applies is on, and at least kOverspeedSeconds.
// On a line that does not reach the end station (`map`) the station read-out,
// the bar and the brake hint go: there is no station ahead on that line.
//
// Positions are metres along the route to the end station, measured at the
// locomotive's front. Runs every frame while the level is not over.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "level/DrivingRoute.h"
#include "level/LevelData.h"
#include "level/LocomotiveTuning.h"
#include "level/RouteMap.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HelpManager;
class SignalManager;
class TrainController;

/// The end station's stop on the route, metres along it.
struct StopPlan {
    struct Station {
        /// Where the locomotive's front stands for the whole train to stand in the
        /// middle of the platform (never past its far end); the end station: its stop mark.
        float at;
        std::string name;
    };
    float platformFrom = 0.0f;
    float platformTo = 0.0f;
    float stopMark = 0.0f;
    std::string name;
    /// Every station on the route in order, the end station last.
    std::vector<Station> stations;
};

/// Where the end station and the stations before it lie on `route` (the main
/// line, or the main line and the end station's branch), for a train of
/// `trainLength` metres from the locomotive's front to its last coach's end. The
/// station the train starts from is not one of them.
StopPlan PlanStop(const LevelData& level, const DrivingRoute& route, float trainLength);

class StationStop : public engine::Component {
public:
    /// The stop bar shows from this many metres before the stop mark.
    static constexpr float kShowFrom = 500.0f;
    /// Metres past the stop mark that the bar still shows.
    static constexpr float kShowPast = 40.0f;
    /// Seconds of the driver's reaction allowed for: the hint comes when the brake
    /// held this long from now would stop the train at the mark.
    static constexpr float kReactionSeconds = 0.6f;
    /// Seconds the overspeed notice stays up.
    static constexpr double kOverspeedSeconds = 4.0;

    // ---- scene data ----
    /// The level's driver controls and its hint layer (none on levels without hints).
    engine::Ref<TrainController> controller;
    engine::Ref<HelpManager> hints;
    TrackPath route;
    StopPlan plan;
    /// The chosen locomotive's braking; set when the level starts.
    BrakingModel braking;
    float locomotiveHalfLength = 4.5f;
    engine::GameObject* bar = nullptr;
    engine::RectTransform* barTrain = nullptr;
    engine::RectTransform* barPredict = nullptr;
    engine::Image* barPredictColour = nullptr;
    /// The marker's colours: the train would stand at the platform, short of it, or past it.
    engine::Vec4 onPlatform{0.25f, 0.85f, 0.40f, 1.0f};
    engine::Vec4 shortOf{0.98f, 0.80f, 0.20f, 1.0f};
    engine::Vec4 overrun{0.95f, 0.25f, 0.20f, 1.0f};
    engine::Text* barText = nullptr;
    engine::Text* nextStation = nullptr;
    engine::GameObject* nextStationPanel = nullptr;
    /// The lines of the level (the route and the lines off it); optional.
    RouteMapPtr map;
    engine::GameObject* overspeedNotice = nullptr;
    /// Width of the bar's scale in canvas units.
    float barWidth = 520.0f;

    /// Where the train would stand, braking fully from `speed` m/s with its front at
    /// `front` (on the grades of the route ahead of it).
    float PredictedStop(float front, float speed, bool panic) const;
    /// The route's mean grade over `metres` ahead of `front` (rise per metre).
    float GradeAhead(float front, float metres) const;
    /// Metres along the route of the locomotive's front, and its speed (m/s), this frame.
    float Front() const { return front_; }
    float Speed() const { return speed_; }
    /// The bar's x (canvas units from its left end) of `along` metres along the route.
    float BarX(float along) const;

    void Start() override;
    void Update() override;

    /// The train must brake for the stop now, or will within `seconds` at its speed.
    bool StopNear(float seconds) const;
    /// The train is off the route (a siding), as the last frame saw.
    bool OffRoute() const { return offRoute_; }

    /// Takes the locomotive's front to stand `front` metres along the route and
    /// names the coming station (the builder calls it for the train's start).
    void ShowFrom(float front);

private:
    void ShowBrakeHint(bool shown);
    void ShowNextStation();

    float front_ = 0.0f;
    float speed_ = 0.0f;
    bool hinted_ = false;
    bool offRoute_ = false;
    bool emergencyTold_ = false;
    bool noticeHeld_ = false;
};

}  // namespace game
