#pragma once
// What a driving level holds besides its main line and scenery: junctions with
// their branches, track-side signals, other trains, cars with alarm lamps at
// crossings, road vehicles and the hint layer. Read from the same level file as
// the rest of the level (keys "junctions", "signals", "traffic", "alarmCars",
// "roadVehicles", "hints"; other keys belong to the level's own reader).
//
// Distances "at" are metres along the main line's centre line from its start;
// "along" is metres along a branch or a route from its own start. Sides are
// "left" or "right" of the direction of travel. Curves turn by signed degrees
// (positive: right). Colours are "#rrggbb".
//
// "junctions": [ {
//     "name": "J1", "at": 420, "side": "left",          where the branch leaves the main line
//     "segments": [ {"curve": {"radius": 300, "degrees": -9}}, {"straight": 160} ],
//                                                        the branch; its first segment must be a curve to "side"
//     "turn": "left" | "right" | "none",                 the driver's choice that takes the branch (default: "side")
//     "leadsTo": "bufferStop" | "endStation",            what the branch ends in (default "bufferStop")
//     "take": false,                                     the level wants the branch taken (default: leadsTo is "endStation")
//     "station": {"along": 260, "length": 140, "side": "left", "name": "Lake End"}   with "endStation"
// } ]
// "signals": [ {
//     "name": "S1", "at": 600, "side": "right", "offset": 3.2,   the signal's pole beside the main line
//     "enabler": {"train": "Freight", "along": 60, "size": [6, 5, 6]}   trigger on that train's route,
//                                                        "along" metres from where the train stands
// } ]
// "traffic": [ {
//     "name": "Freight", "speed": 9, "radius": 1, "coaches": 2, "colour": "#c0392b",
//     "start": {"at": 520, "length": 6, "width": 8},     its "AI_Start" volume on the main line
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
// Every section may be left out. Unknown keys inside these sections are warnings.

#include <optional>
#include <string>
#include <vector>

#include "level/TurnManager.h"
#include "platform/core/Math.h"

namespace game {

struct BranchSegmentData {
    bool curve = false;
    float length = 0.0f;   ///< straight: metres
    float radius = 0.0f;   ///< curve: metres
    float degrees = 0.0f;  ///< curve: positive turns right
};

struct BranchStationData {
    float along = 0.0f;  ///< centre of the platform, metres along the branch
    float length = 120.0f;
    bool right = false;  ///< platform side
    std::string name = "Station";
};

struct JunctionData {
    enum class LeadsTo { BufferStop, EndStation };

    std::string name;
    float at = 0.0f;
    bool right = false;  ///< the branch leaves to the right
    std::vector<BranchSegmentData> segments;
    turnmode turn = turnmode::LEFT;
    LeadsTo leadsTo = LeadsTo::BufferStop;
    bool take = false;
    BranchStationData station;

    /// −1, 0 or +1: the driver's choice the level wants while the engine passes.
    int WantedTurn() const;
};

struct EnablerData {
    std::string train;  ///< the traffic train on whose route it lies
    float along = 0.0f;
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

struct TrafficParseResult {
    std::optional<TrafficData> data;
    std::string error;                  ///< "<source>: <field>: <reason>"
    std::vector<std::string> warnings;  ///< "<source>: ..."
};

/// Reads the traffic sections of a level file. Never throws.
TrafficParseResult ParseTrafficData(const std::string& levelJsonText, const std::string& source);

}  // namespace game
