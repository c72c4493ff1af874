#pragma once
// The data of one driving level: the main line, its stations, triggers,
// obstacles and scenery, and the traffic sections. The level file reader
// (scenes/kit/LevelFile.h) fills it from assets/levels/<Level>.json and
// describes the file.
//
// Distances along the track ("at", "from", "length") are metres along the main
// line's centre line from its start; "along" is metres along a branch or a
// route from its own start.

#include <optional>
#include <string>
#include <vector>

#include "level/HeightProfile.h"
#include "level/TurnManager.h"
#include "platform/core/Math.h"
#include "level/TrackPath.h"

namespace game {

struct StationData {
    float at = 0.0f;  ///< centre of the platform, metres along its line (a branch's station: along the branch)
    float length = 120.0f;
    TrackSide side = TrackSide::Left;
    std::string name = "Station";
    /// The stop board: metres short of the platform's far end where the locomotive's front is to stop.
    float stopBoard = 14.0f;
    /// The platform's number at a station of more than one (0: none shown).
    int platform = 0;

    /// Where the platform's far end lies, metres along its line.
    float FarEnd() const { return at + 0.5f * length; }
    /// The stop mark, metres along its line.
    float StopMark() const { return FarEnd() - stopBoard; }
    /// The name as the read-outs show it: "Central, platform 2" where it has a number.
    std::string Label() const { return platform > 0 ? name + ", platform " + std::to_string(platform) : name; }
};

struct TriggerData {
    std::string name;
    std::string tag = "Untagged";
    float at = 0.0f;
    float length = 6.0f;
    float width = 8.0f;
    float height = 5.0f;
};

struct ObstacleData {
    std::string type = "block";  ///< "bufferStop" or "block"
    float at = 0.0f;
    float offset = 0.0f;  ///< metres to the right of the centre line
    engine::Vec3 size{2.0f, 2.0f, 2.0f};
};

struct SpeedLimitData {
    float from = 0.0f;
    float to = 0.0f;
    int speed = 0;  ///< in the units of the speed read-out
    /// A limit that must be kept: the curve it guards throws a train that is much
    /// faster off the rails. Its boards have a red rim.
    bool hard = false;
};

struct BuildingData {
    float at = 0.0f;
    TrackSide side = TrackSide::Right;
    float offset = 25.0f;
    engine::Vec3 size{10.0f, 7.0f, 10.0f};
    engine::Vec4 colour{0.85f, 0.78f, 0.63f, 1.0f};
    engine::Vec4 roof{0.63f, 0.25f, 0.19f, 1.0f};
};

struct RoadData {
    float at = 0.0f;        ///< where it crosses the line
    float angle = 90.0f;    ///< degrees between the road and the line
    float length = 300.0f;  ///< metres, centred on the crossing
    float width = 7.0f;
};

struct CameraEffectData {
    float at = 0.0f;
    TrackSide side = TrackSide::Right;
    float offset = 18.0f;
    float height = 7.0f;
};

/// How a level looks: its land and its time of day.
struct LookData {
    enum class Theme { Countryside, Coast, Desert, Snow, City };
    enum class Time { Day, Dusk, Night };
    Theme theme = Theme::Countryside;
    Time time = Time::Day;

    /// Lamps light the line (dusk and night).
    bool Lamps() const { return time != Time::Day; }
};

/// A bridge, viaduct or tunnel on the main line from `from` to `to` metres.
struct StructureData {
    enum class Type { Bridge, Viaduct, Tunnel };
    Type type = Type::Bridge;
    float from = 0.0f;
    float to = 0.0f;

    /// A bridge or viaduct: it crosses a valley.
    bool Spans() const { return type != Type::Tunnel; }
};

struct JunctionData {
    /// What the branch ends in; a MainLine branch is a loop: it runs back onto the
    /// main line at `rejoinsAt`, on trailing points that follow the facing ones.
    enum class LeadsTo { BufferStop, EndStation, MainLine };
    /// Metres of the main line a junction takes over from "at": its switch zone
    /// and some more. Two junctions lie at least this far apart.
    static constexpr float kReach = 160.0f;

    std::string name;
    float at = 0.0f;
    bool right = false;  ///< the branch leaves to the right
    std::vector<TrackSegment> segments;  ///< the branch, from where it leaves the main line
    turnmode turn = turnmode::LEFT;
    LeadsTo leadsTo = LeadsTo::BufferStop;
    bool take = false;
    /// A loop's end: metres along the main line where it runs back onto it (set by the level reader).
    float rejoinsAt = 0.0f;
    /// A points indicator beside the line before the junction shows the driver's choice.
    bool indicator = true;
    StationData station;  ///< with "endStation": its "at" is metres along the branch

    /// −1, 0 or +1: the driver's choice the level wants while the engine passes.
    int WantedTurn() const;
};

struct EnablerData {
    std::string train;  ///< the traffic train on whose route it lies
    /// Metres along that route; unset: where the train's front is once its last
    /// coach has cleared the main line (a "crossing" route), or where it stands.
    std::optional<float> along;
    engine::Vec3 size{6.0f, 5.0f, 6.0f};
};

struct SignalData {
    std::string name;
    float at = 0.0f;
    bool right = true;
    float offset = 3.2f;
    EnablerData enabler;
};

struct CrossingRouteData {
    float at = 0.0f;
    float angle = 90.0f;
    float before = 60.0f;
    float after = 80.0f;
};

struct AITrainData {
    std::string name;
    float speed = 2.0f;
    float radius = 1.0f;
    int coaches = 1;
    engine::Vec4 colour{0.75f, 0.22f, 0.18f, 1.0f};
    float startAt = 0.0f;
    /// The start volume is placed by the builder: a train at top speed that
    /// enters it reaches the crossing as this train's front rolls onto it.
    bool startTimed = false;
    float startLength = 6.0f;
    float startWidth = 8.0f;
    std::optional<CrossingRouteData> crossing;
    std::vector<engine::Vec3> points;  ///< where it stands, then its waypoints; filled from "crossing" too
};

struct AlarmCarData {
    float at = 0.0f;
    bool right = false;
    float offset = 7.0f;
    float angle = 90.0f;
    int lamps = 2;
    float delay = 1.0f;
    engine::Vec4 colour{0.20f, 0.40f, 0.78f, 1.0f};
};

struct RoadVehicleData {
    float at = 0.0f;
    float angle = 90.0f;
    float length = 240.0f;
    float speed = 8.0f;
    bool right = false;  ///< the half of the road it drives on
    engine::Vec4 colour{0.88f, 0.69f, 0.13f, 1.0f};
};

struct HintTriggerData {
    std::string name;
    float at = 0.0f;
    float length = 6.0f;
    float width = 8.0f;
};

/// The level's traffic sections.
struct TrafficData {
    std::vector<JunctionData> junctions;
    std::vector<SignalData> signals;
    std::vector<AITrainData> traffic;
    std::vector<AlarmCarData> alarmCars;
    std::vector<RoadVehicleData> roadVehicles;
    bool hintLayer = false;
    bool hintPanel = true;
    std::vector<HintTriggerData> hintTriggers;

    /// The junction whose branch holds the end station, or null.
    const JunctionData* EndStationJunction() const;
};

struct LevelData {
    std::string name;
    int levelTime = 150;
    /// Seconds a run may take for its on-time star; 0: none named.
    int parTime = 0;
    engine::Vec3 startPosition{0.0f};
    float startHeading = 0.0f;  ///< degrees
    std::vector<TrackSegment> segments;
    /// How the main line climbs and falls (level when it has no changes).
    HeightProfile profile;
    float trainFront = 40.0f;
    StationData endStation;
    std::vector<StationData> stations;
    std::vector<TriggerData> triggers;
    std::vector<ObstacleData> obstacles;
    int passengers = 6;
    std::vector<SpeedLimitData> speedLimits;
    std::optional<CameraEffectData> cameraEffect;

    unsigned seed = 1;
    engine::Vec4 groundColour{0.42f, 0.66f, 0.31f, 1.0f};
    int treeCount = 200;
    float treeNear = 12.0f;
    float treeFar = 150.0f;
    std::vector<BuildingData> buildings;
    std::vector<RoadData> roads;
    LookData look;
    std::vector<StructureData> structures;

    TrafficData traffic;

    /// The bridge or viaduct, or null.
    const StructureData* Valley() const;
    /// The station the level ends at: the station of the branch that holds the
    /// end station, or `endStation` on the main line. Its "at" is along its own line.
    const StationData& FinalStation() const;
    /// The train starts at this station's platform: the station the run begins
    /// from, not one on its way.
    bool StartsAt(const StationData& station) const { return station.at - 0.5f * station.length <= trainFront; }

    /// Length of the main line, metres.
    float TrackLength() const;
    /// The main line's centre line as the data lays it out.
    TrackPath MainLine() const;
};

}  // namespace game
