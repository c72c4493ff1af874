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
//   an overspeed point applies is on, and at least kOverspeedSeconds;
// - the signal hint ("SignalHint") while a red signal is near ahead (within the
//   way the train needs to stop, and some), until it turns green or is passed.
//
// Positions are metres along the route to the end station, measured at the
// locomotive's front. Runs every frame while the level is not over.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "level/LevelData.h"
#include "level/LocomotiveTuning.h"
#include "level/TrackPath.h"
#include "scenes/level/LevelTrains.h"
#include "scenes/level/TrafficBuilder.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace game {

class SignalManager;

/// The end station's stop on the route, metres along it.
struct StopPlan {
    struct Station {
        float at;  ///< the platform's centre (the end station: its stop mark)
        std::string name;
    };
    float platformFrom = 0.0f;
    float platformTo = 0.0f;
    float stopMark = 0.0f;
    std::string name;
    /// Every station on the route in order, the end station last.
    std::vector<Station> stations;
};

/// Where the end station and the stations before it lie on the route of `built`
/// (the main line, or the main line and the end station's branch).
StopPlan PlanStop(const LevelData& level, const TrafficBuild& built);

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
    TrackPath route;
    StopPlan plan;
    /// The chosen locomotive's braking; set when the level starts.
    BrakingModel braking;
    float locomotiveHalfLength = 4.5f;
    engine::GameObject* bar = nullptr;
    engine::RectTransform* barTrain = nullptr;
    engine::RectTransform* barPredict = nullptr;
    engine::Image* barPredictColour = nullptr;
    engine::Text* barText = nullptr;
    engine::Text* nextStation = nullptr;
    /// The signals on the route (metres along it) and the card that warns of a red one (optional).
    struct Signal {
        float at;
        SignalManager* signal;
    };
    std::vector<Signal> signals;
    engine::GameObject* signalHint = nullptr;
    engine::GameObject* overspeedNotice = nullptr;
    /// Width of the bar's scale in canvas units.
    float barWidth = 520.0f;

    /// Where the train would stand, braking fully from `speed` m/s with its front at `front`.
    float PredictedStop(float front, float speed, bool panic) const;
    /// Metres along the route of the locomotive's front, and its speed (m/s), this frame.
    float Front() const { return front_; }
    float Speed() const { return speed_; }
    /// The bar's x (canvas units from its left end) of `along` metres along the route.
    float BarX(float along) const;

    void Start() override;
    void Update() override;

    /// Metres short of a red signal from which its hint shows at `speed` m/s.
    float SignalWarningDistance(float speed) const;

private:
    void ShowBrakeHint(bool shown);
    void UpdateSignalHint();
    void ShowNextStation();
    friend StationStop* BuildStationStop(engine::Scene&, engine::GameObject*, const LevelData&, const TrafficBuild&,
                                         const TrackPath&, float);

    float front_ = 0.0f;
    float speed_ = 0.0f;
    bool hinted_ = false;
    bool emergencyTold_ = false;
    bool noticeHeld_ = false;
};

/// The stop bar and the next-station label on `hud`, with the component that
/// drives them (on a new object "StationStop").
StationStop* BuildStationStop(engine::Scene& scene, engine::GameObject* hud, const LevelData& level,
                              const TrafficBuild& built, const TrackPath& route, float locomotiveHalfLength);

}  // namespace game
