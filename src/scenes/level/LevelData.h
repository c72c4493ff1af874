#pragma once
// The data of one driving level, read from assets/levels/<Level>.json.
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
//   "endStation": {"at": metres, "length": metres, "side": "left", "name": "Hill Town"},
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
//   "junctions", "signals", "traffic", "alarmCars", "roadVehicles", "hints"   read by the traffic
//                                            reader (scenes/traffic/TrafficData.h)
// }
//
// Every field but "track" has a default. Unknown keys are reported as warnings.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/kit/TrackPath.h"

namespace game {

struct TrackSegmentData {
    bool curve = false;
    float length = 0.0f;   ///< straight: metres
    float radius = 0.0f;   ///< curve: metres
    float degrees = 0.0f;  ///< curve: positive turns right
};

struct StationData {
    float at = 0.0f;  ///< centre of the platform along the line
    float length = 120.0f;
    TrackSide side = TrackSide::Left;
    std::string name = "Station";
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

struct LevelData {
    std::string name;
    int levelTime = 150;
    engine::Vec3 startPosition{0.0f};
    float startHeading = 0.0f;  ///< degrees
    std::vector<TrackSegmentData> segments;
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

    /// Length of the main line, metres.
    float TrackLength() const;
};

struct LevelParseResult {
    std::optional<LevelData> level;
    /// "<source>: <reason>" when the level could not be read.
    std::string error;
    /// Things that were ignored (unknown keys...), each "<source>: <what>".
    std::vector<std::string> warnings;
};

/// Reads a level from JSON text; `source` names it in messages (the file name).
/// Never throws: malformed text or wrong values give an error naming the field.
LevelParseResult ParseLevelData(const std::string& text, const std::string& source);

}  // namespace game
