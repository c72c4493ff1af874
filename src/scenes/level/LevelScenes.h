#pragma once
// Registration of the driving levels and the launch options they take.

namespace engine {
class Engine;
struct LaunchOptions;
class ScriptRunner;
}  // namespace engine

namespace game {

/// Registers "Level1" … "Level11" for every level whose data is among the assets
/// (levels/LevelN.json), and the stand-in scenes "Loading" and
/// "LevelSelection" where no real one is registered yet, and the "Explosion" template.
void RegisterLevelScenes(engine::Engine& engine);

/// Starting in "LevelN" sets GameEnums::iCurrentLevel to N; `--train N` chooses
/// locomotive N (0 … 8) as the garage would; `--autopilot` turns the autopilot on.
void ConfigureLevelOptions(engine::Engine& engine, const engine::LaunchOptions& options);

/// The app went to the background: a running driving level pauses itself as its
/// pause button would (the player resumes from the pause pop-up on return).
void PauseLevelForBackground(engine::Engine& engine);

}  // namespace game
