#pragma once
// The data of one driving level, read from assets/levels/<Level>.json in one
// pass: the main line, its stations, triggers, obstacles and scenery, and the
// traffic sections.
//
// Distances along the track ("at", "from", "length") are metres along the main
// line's centre line from its start. Sides are "left" or "right" of the
// direction of travel. Colours are "#rrggbb".
//
// {
//   "name": "Level1",
//   "levelTime": 150,                        seconds on the clock
//   "track": {
//     "start": {"position": [x, y, z], "heading": degrees},   0 runs along +z, positive turns right
//     "segments": [ {"straight": metres}, {"curve": {"radius": metres, "degrees": signed angle}} ... ]
//   },
//   "train": {"front": metres},              where the locomotive's front stands at the start
//   "endStation": {"at": metres, "length": metres, "side": "left", "name": "Hill Town",
//                  "stopBoard": 14},          the stop board, metres short of the platform's far end
//   "stations": [ {"at", "length", "side", "name"} ],     platforms passed on the way (no stop needed)
//   "triggers": [ {"name": "OverspeedTrigger", "tag": "Untagged", "at": metres,
//                  "length": 6, "width": 8, "height": 5} ],
//   "obstacles": [ {"type": "bufferStop" | "block", "at": metres, "offset": 0, "size": [x, y, z]} ],
//   "passengers": {"count": 6},              people who ride along and walk out at the end station
//   "speedLimits": [ {"from": m, "to": m, "speed": shown speed} ],   advice for the autopilot
//   "cameraEffect": {"at": metres, "side": "right", "offset": 18, "height": 7},
//   "scenery": {
//     "seed": 1,
//     "ground": "#6aa84f",
//     "trees": {"count": 200, "near": 12, "far": 150},
//     "buildings": [ {"at": m, "side": "right", "offset": m, "size": [w, h, d],
//                     "colour": "#d9c7a0", "roof": "#a04030"} ],
//     "roads": [ {"at": m, "angle": 90, "length": 300, "width": 7} ]   crossing the line at "at"
//   },
//   "look": {"theme": "countryside" | "coast" | "desert" | "snow" | "city",
//            "time": "day" | "dusk" | "night"},     the land, its trees and hills, and the light;
//                                                    at dusk and night lamps light the line
//   "structures": [ {"type": "bridge" | "viaduct" | "tunnel", "from": m, "to": m} ],
//                                                    a bridge (steel, over water) or a viaduct (stone
//                                                    arches) carries the line over a valley that crosses
//                                                    it (one a level); a tunnel runs through a hill
//   the traffic sections: junctions with their branches, track-side signals, other trains, cars
//   with alarm lamps at crossings, road vehicles and the hint layer (below)
// }
//
// Track segments are {"straight": metres} or {"curve": {"radius": metres, "degrees": signed angle}}
// for the main line and the branches alike. "along" is metres along a branch or a route from its
// own start.
//
// "junctions": [ {
//     "name": "J1", "at": 420, "side": "left",          where the branch leaves the main line
//     "segments": [ {"curve": {"radius": 300, "degrees": -9}}, {"straight": 160} ],
//                                                        the branch; its first segment must be a curve to "side"
//     "turn": "left" | "right" | "none",                 the driver's choice that takes the branch (default: "side")
//     "leadsTo": "bufferStop" | "endStation",            what the branch ends in (default "bufferStop")
//     "take": false,                                     the level wants the branch taken (default: leadsTo is "endStation")
//     "indicator": true,                                 a points indicator beside the line shows the driver's choice
//     "station": {"along": 260, "length": 140, "side": "left", "name": "Lake End", "stopBoard": 14}
//                                                        with "endStation"
// } ]
// "signals": [ {
//     "name": "S1", "at": 600, "side": "right", "offset": 3.2,   the signal's pole beside the main line
//     "enabler": {"train": "Freight", "along": 60, "size": [6, 5, 6]}   trigger on that train's route,
//                                                        "along" metres from where the train stands; without
//                                                        "along" the signal turns green once the whole train
//                                                        has cleared the main line (a "crossing" route)
// } ]
// "traffic": [ {
//     "name": "Freight", "speed": 9, "radius": 1, "coaches": 2, "colour": "#c0392b",
//     "start": {"at": 520, "length": 6, "width": 8},     its "AI_Start" volume on the main line, or
//     "start": {"timed": true}                           placed so that a train at top speed entering it meets
//                                                        this one at the crossing ("crossing" routes only)
//     "crossing": {"at": 640, "angle": 90, "before": 70, "after": 90}
//                                                        a straight route over the main line at "at", crossing
//                                                        at "angle" degrees (turned right of the line's heading),
//                                                        standing "before" metres short and ending "after" past it
//     or "points": [[x, y, z], ...]                      where it stands, then its waypoints (at least two)
// } ]
// "alarmCars": [ {"at": 560, "side": "left", "offset": 7, "angle": 90, "lamps": 2, "delay": 0.6,
//                  "colour": "#3467c8"} ]             a car waiting at a crossing with blinking lamps;
//                                                     "angle" 90 faces the line from either side
// "roadVehicles": [ {"at": 140, "angle": 90, "length": 120, "speed": 8, "side": "left",
//                     "colour": "#e0b020"} ]          a car driving to and fro on the road that crosses the line
//                                                     at "at", on its "side" half: out to "length" metres
//                                                     from the line and back to the crossing's stop line
// "hints": {"panel": true,
//           "triggers": [ {"name": "BrakeTrigger", "at": 1100, "length": 6, "width": 8} ]}
//                                                     the hint layer and its volumes ("BrakeTrigger",
//                                                     "CamTrigger", "StationTrigger", "TurnTrigger")
//
// Every field but "track" and "endStation" has a default, and every traffic section may be left
// out. Unknown keys are reported as warnings.

#include <optional>
#include <string>
#include <vector>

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

    /// Where the platform's far end lies, metres along its line.
    float FarEnd() const { return at + 0.5f * length; }
    /// The stop mark, metres along its line.
    float StopMark() const { return FarEnd() - stopBoard; }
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
    enum class LeadsTo { BufferStop, EndStation };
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
    engine::Vec3 startPosition{0.0f};
    float startHeading = 0.0f;  ///< degrees
    std::vector<TrackSegment> segments;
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

    /// Length of the main line, metres.
    float TrackLength() const;
    /// The main line's centre line as the data lays it out.
    TrackPath MainLine() const;
};

struct LevelParseResult {
    std::optional<LevelData> level;
    /// "<source>: <reason>" when the level could not be read.
    std::string error;
    /// Things that were ignored (unknown keys...), each "<source>: <what>".
    std::vector<std::string> warnings;
};

/// Reads a level, traffic sections included, from JSON text; `source` names it
/// in messages (the file name). Never throws: malformed text or wrong values give
/// an error naming the field.
LevelParseResult ParseLevelData(const std::string& text, const std::string& source);

}  // namespace game
