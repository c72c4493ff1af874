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
//   "parTime": 96,                           optional: seconds a run may take for its on-time star
//                                            (scripts/check-stars measures it; without it, 4/5 of the clock)
//   "track": {
//     "start": {"position": [x, y, z], "heading": degrees},   0 runs along +z, positive turns right
//     "segments": [ {"straight": metres}, {"curve": {"radius": metres, "degrees": signed angle}} ... ],
//     "profile": {"curveRadius": 2000,           how the line climbs and falls (level without it):
//                 "grades": [ {"from": metres, "grade": percent} ... ]}
//                                             from "from" on the line climbs "grade" % (negative: falls,
//                                             at most 3 % either way) until the next change; each change
//                                             eases in over a vertical curve of "curveRadius" metres
//                                             (500 to 20000) centred on "from", clear of the next one's.
//                                             The line is level under the train at the start, along an
//                                             end station on it and from each junction for 160 m, where
//                                             the branch leaves level
//   },
//   "train": {"front": metres},              where the locomotive's front stands at the start
//   "endStation": {"at": metres, "length": metres, "side": "left", "name": "Hill Town",
//                  "stopBoard": 14,            the stop board, metres short of the platform's far end
//                  "platform": 2},             the platform's number at a station of several (0, the
//                                              default: none); the read-outs name it ("Hill Town,
//                                              platform 2") and a board before the end station's
//                                              junction shows it with the way; a numbered platform on
//                                              the way looks like an end station's
//   "stations": [ {"at", "length", "side", "name"} ],     platforms on the way: no stop needed; a stop of the
//                                                          whole train there with the doors open serves them
//   "triggers": [ {"name": "OverspeedTrigger", "tag": "Untagged", "at": metres,
//                  "length": 6, "width": 8, "height": 5} ],
//   "obstacles": [ {"type": "bufferStop" | "block", "at": metres, "offset": 0, "size": [x, y, z]} ],
//   "passengers": {"count": 6},              people who ride along and walk out at the end station
//   "speedLimits": [ {"from": m, "to": m, "speed": shown speed, "hard": false} ],
//                                            boards beside the line and the sign beside the read-out;
//                                            "hard": the curve it guards throws a much faster train off
//                                            the rails (its boards have a red rim)
//   "cameraEffect": {"at": metres, "side": "right", "offset": 18, "height": 7},
//   "scenery": {
//     "seed": 1,
//     "ground": "#6aa84f",
//     "trees": {"count": 200, "near": 12, "far": 150},
//     "buildings": [ {"at": m, "side": "right", "offset": m, "size": [w, h, d],
//                     "colour": "#d9c7a0", "roof": "#a04030"} ],
//     "roads": [ {"at": m, "angle": 90, "length": 300, "width": 7} ]   crossing the line at "at";
//                                                 at most 2000 m long and 40 m wide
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
//     "leadsTo": "bufferStop" | "endStation" | "mainLine",  what the branch ends in (default "bufferStop");
//                                                        "mainLine": a loop that runs back onto the main line
//                                                        (ending on it and along it, where it has run straight
//                                                        for 160 m, at least 320 m on, on a level line)
//     "take": false,                                     the level wants the branch taken (default: leadsTo is
//                                                        "endStation" or "mainLine")
//     "indicator": true,                                 a points indicator beside the line shows the driver's choice
//     "station": {"along": 260, "length": 140, "side": "left", "name": "Lake End", "stopBoard": 14, "platform": 2}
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
// out. Unknown keys are reported as warnings. Texts hold at most 64 characters. The level scene
// also holds a level to a budget of what it builds (scenes/level/LevelBudget.h).

#include <optional>
#include <string>
#include <vector>

#include "level/LevelData.h"

namespace game {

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
