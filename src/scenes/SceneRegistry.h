#pragma once
// Every scene of the game, registered by name with the engine.

namespace engine {
class Engine;
struct LaunchOptions;
class ScriptRunner;
}  // namespace engine

namespace game {

/// Registers all scene builders and templates.
void RegisterAllScenes(engine::Engine& engine);

/// Applies what the run asks of the game (first scene, train, autopilot) before
/// the first scene loads.
void ConfigureGame(engine::Engine& engine, const engine::LaunchOptions& options);

/// Adds the game's automation commands to the script runner.
void RegisterGameCommands(engine::ScriptRunner& runner);

/// The app went to the background (true) or came back (false).
void ApplicationPaused(engine::Engine& engine, bool paused);

}  // namespace game
