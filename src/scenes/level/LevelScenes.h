#pragma once
// Registration of the driving levels and their command-line options.

namespace engine {
class Engine;
struct CommandLine;
class ScriptRunner;
}  // namespace engine

namespace game {

/// Registers "Level1" … "Level11" for every level whose data is among the assets
/// (levels/LevelN.json), and the stand-in scenes "Loading", "TrainSelection" and
/// "LevelSelection" where no real one is registered yet, and the "Explosion" template.
void RegisterLevelScenes(engine::Engine& engine);

/// `--scene LevelN` sets GameEnums::iCurrentLevel to N; `--train N` chooses
/// locomotive N (0 … 8) as the garage would; `--autopilot` turns the autopilot on.
void ConfigureLevelOptions(engine::Engine& engine, const engine::CommandLine& options);

}  // namespace game
