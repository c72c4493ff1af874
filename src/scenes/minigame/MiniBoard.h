#pragma once
// The tabletop toy railway of a mini-level, built from its data: the table and
// its paper mat, the wooden track of every line, the switches (each with its
// lever "SwitchN", two route pieces the cars ride on and a route marker for
// each), the tappable signals ("Signal", red or green lamp), the finishes, the
// toy blocks at the buffer stops and on the track, the spawn points with their
// tunnels, the paper houses and trees, the first-signal hint's volume and the
// camera above the table.

#include <vector>

#include "minigame/MiniLevelData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class SignalHelpManager;
class SignalManagerPaperTrain;
class SwithchManager;

struct MiniBoardBuild {
    std::vector<SwithchManager*> switches;       ///< by network switch index
    std::vector<SignalManagerPaperTrain*> signals;  ///< in data order
    SignalHelpManager* hint = nullptr;
};

/// Builds the board of `level` into `scene` (inside a build scope).
MiniBoardBuild BuildMiniBoard(engine::Scene& scene, const MiniLevelData& level);

}  // namespace game
