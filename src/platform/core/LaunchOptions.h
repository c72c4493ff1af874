#pragma once
// What the command line asks of the game itself. The app reads the command line
// and hands these to the game's configure hook once the engine and its services
// exist, before the first scene loads; the game never reads the command line.

#include <optional>
#include <string>

namespace engine {

struct LaunchOptions {
    std::string firstScene;    ///< the scene the run starts in (--scene, or the game's first scene)
    std::optional<int> train;  ///< --train N: the locomotive a directly started level uses
    bool autopilot = false;    ///< --autopilot: let the autopilot drive the driving levels
};

}  // namespace engine
