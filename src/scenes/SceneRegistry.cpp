/*
 * Connects the game's modules to the engine: scenes, launch options, script commands and
 * background changes. RegisterAllScenes hands over what builds the scenes, while ConfigureGame
 * fills the persistent scene and passes the options on. No state is kept here; each function
 * forwards to the module that owns it.
 */
#include "scenes/SceneRegistry.h"

#include "core/MyAppStart.h"
#include "core/RunLongObjects.h"
#include "meta/VolumeSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "scenes/bench/PhysicsBenchScene.h"
#include "scenes/garage/GarageScene.h"
#include "scenes/kit/TurnPhoneCard.h"
#include "level/Autopilot.h"
#include "level/HintDriver.h"
#include "level/RunRecorder.h"
#include "scenes/level/LevelScenes.h"
#include "scenes/menu/MenuScenes.h"
#include "minigame/MiniAutopilot.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "scenes/walker/WalkerSampleScene.h"

namespace game {

void RegisterAllScenes(engine::Engine& engine) {
    RegisterMenuScenes(engine);
    RegisterWalkerSampleScene(engine);
    RegisterPhysicsBenchScene(engine);
    RegisterGarageScene(engine);
    RegisterLevelScenes(engine);
    RegisterMiniGameScenes(engine);
    engine.Scenes().AddCommonStep([](engine::Scene& scene) { kit::BuildPortraitCard(scene); });
}

void ConfigureGame(engine::Engine& engine, const engine::LaunchOptions& options) {
    // The run-long objects, as a real start creates them, whichever scene comes first.
    AddRunLongObjects(engine.Scenes().PersistentScene());
    VolumeSettings::Apply(engine);
    ConfigureLevelOptions(engine, options);
    // A static flag, so the choice stands before a mini-game scene has been built.
    MiniAutopilot::requested = options.autopilot;
}

void RegisterGameCommands(engine::ScriptRunner& runner) {
    RegisterAutopilotCommand(runner, &MiniAutopilot::Switch);
    RegisterHintDriverCommand(runner);
    RegisterReplayCommands(runner);
}

void ApplicationPaused(engine::Engine& engine, bool paused) {
    MyAppStart::ForwardApplicationPause(engine, paused);
    // Both changes are forwarded above, but only going to the background pauses the levels; coming
    // back resumes neither from here.
    if (paused) {
        PauseLevelForBackground(engine);
        PauseMiniLevelForBackground(engine);
    }
}

}  // namespace game
