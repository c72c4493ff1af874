#pragma once
// The way the player's train drives to the end station, as the level's builder
// lays it out for the helpers that read the line ahead (the stop bar, the
// autopilot): the main line, or the main line up to where the end station's
// branch leaves it and then the branch. Positions are metres along `path`.

#include <optional>
#include <vector>

#include "level/TrackPath.h"

namespace game {

class SignalManager;

struct DrivingRoute {
    /// A junction on the way: its trigger volume and the driver's choice the
    /// level wants while the engine is inside (−1, 0, +1).
    struct Junction {
        float volumeFrom = 0.0f;
        float volumeTo = 0.0f;
        int turn = 0;
    };
    struct Signal {
        float at = 0.0f;
        SignalManager* signal = nullptr;
    };
    /// The branch that holds the end station.
    struct Branch {
        float leavesAt = 0.0f;  ///< where it leaves the main line
        std::vector<TrackSegment> segments;  ///< the branch as the level data lays it out
    };

    TrackPath path;
    /// Every junction of the main line.
    std::vector<Junction> junctions;
    /// The signals on the way, nearest first (those on the main line past the end station's branch are not).
    std::vector<Signal> signals;
    std::optional<Branch> endBranch;
};

}  // namespace game
