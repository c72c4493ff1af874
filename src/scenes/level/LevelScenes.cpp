#include "scenes/level/LevelScenes.h"

#include <cctype>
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

namespace {

/// N of a driving level's scene name "LevelN" (1 … iTotalLevels), or 0.
int DrivingLevelNumber(const std::string& scene) {
    const std::string prefix = "Level";
    if (scene.rfind(prefix, 0) != 0 || scene.size() == prefix.size() || scene.size() > prefix.size() + 2) return 0;
    for (size_t i = prefix.size(); i < scene.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(scene[i])) == 0) return 0;
    }
    const int n = std::stoi(scene.substr(prefix.size()));
    return n >= 1 && n <= GameEnums::iTotalLevels ? n : 0;
}

}  // namespace

void RegisterLevelScenes(engine::Engine& engine) {
    for (int n = 1; n <= GameEnums::iTotalLevels; ++n) {
        const std::string name = SceneNames::DrivingLevel(n);
        if (!engine.GetResources().LoadText(LevelAssetName(name))) continue;
        engine.Scenes().Register(name, &BuildLevelSceneFromAssets);
    }
    ExplosionEffect::RegisterTemplate(engine);
}

void ConfigureLevelOptions(engine::Engine& /*engine*/, const engine::LaunchOptions& options) {
    if (const int level = DrivingLevelNumber(options.firstScene); level != 0) GameEnums::iCurrentLevel = level;
    if (options.train) {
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
    for (engine::GameObject* popUp : {controls->PausePopUp, controls->LC_PopUp, controls->LF_PopUp}) {
        if (popUp != nullptr && popUp->ActiveInHierarchy()) return;  // already paused or over
    }
    controls->OnClick("PauseBtn");
}

}  // namespace game
