#pragma once
// Every scene of the game, registered by name with the engine.

namespace engine {
class Engine;
struct CommandLine;
}  // namespace engine

namespace game {

/// Registers all scene builders and templates.
void RegisterAllScenes(engine::Engine& engine);

/// Applies the game's own command-line options before the first scene loads.
void ConfigureGame(engine::Engine& engine, const engine::CommandLine& options);

}  // namespace game
