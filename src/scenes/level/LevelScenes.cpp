/*
 * Ties the driving levels to the engine: scenes are registered by name, launch options become
 * static game state, and a running level is paused through its own controls. Setting the options
 * loads no scene.
 */
#include "scenes/level/LevelScenes.h"

#include <string>

#include "core/GameEnums.h"
#include "core/RunState.h"
#include "core/SceneNames.h"
#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "level/Autopilot.h"
#include "level/ExplosionEffect.h"
#include "scenes/level/LevelScene.h"

namespace game {

void RegisterLevelScenes(engine::Engine& engine) {
    for (int n = 1; n <= GameEnums::iTotalLevels; ++n) {
        const std::string name = SceneNames::DrivingLevel(n);
        // The text is loaded only to see whether it exists; malformed data still registers, and
        // the failure shows when the scene is built.
        if (!engine.GetResources().LoadText(LevelAssetName(name))) continue;
        engine.Scenes().Register(name, &BuildLevelSceneFromAssets);
    }
    ExplosionEffect::RegisterTemplate(engine);
}

void ConfigureLevelOptions(engine::Engine& /*engine*/, const engine::LaunchOptions& options) {
    // Zero means the first scene is no driving level, so the current level is kept.
    if (const int level = SceneNames::DrivingLevelNumber(options.firstScene, GameEnums::iTotalLevels); level != 0) GameEnums::iCurrentLevel = level;
    if (options.train) {
        // Indices start at zero: with nine locomotives, 8 is accepted, while 9 or -1 only logs a
        // warning.
        if (*options.train >= 0 && *options.train < GameEnums::iTotalTrainsAvalaiable) {
            GameEnums::i_CurrentTrainSelected = *options.train;
        } else {
            engine::LogWarning("--train " + std::to_string(*options.train) + ": there are locomotives 0 to " +
                               std::to_string(GameEnums::iTotalTrainsAvalaiable - 1) + "; keeping " +
                               std::to_string(GameEnums::i_CurrentTrainSelected));
        }
    }
    Autopilot::requested = options.autopilot;
}

void PauseLevelForBackground(engine::Engine& /*engine*/) {
    TrainController* controls = TrainController::instance.Get();
    if (controls == nullptr || !controls->IsActiveAndEnabled() || RunState::IsGameOver()) return;
    // A pop-up may be null; one already showing must not get a second pause press.
    for (engine::GameObject* popUp : {controls->PausePopUp, controls->LC_PopUp, controls->LF_PopUp}) {
        if (popUp != nullptr && popUp->ActiveInHierarchy()) return;  // already paused or over
    }
    controls->OnClick("PauseBtn");
}

}  // namespace game
