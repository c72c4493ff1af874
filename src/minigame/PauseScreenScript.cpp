/*
 * Turns a button's name into resuming, reloading the level or going to the menu. Both ways out
 * reset the time scale and the pause flag before loading, because these are not part of the scene
 * and would carry over into the next one.
 */
#include "minigame/PauseScreenScript.h"

#include "core/SceneNames.h"
#include "minigame/InGameManager.h"
#include "platform/core/Engine.h"

namespace game {

void PauseScreenScript::OnButtonClick(const std::string& BtnName) {
    engine::Engine& e = GetEngine();
    if (BtnName == "Resume") {
        if (InGameManager* hud = InGameManager::instance.Get()) hud->ResumeGame();
    } else if (BtnName == "Retry") {
        e.Clock().SetTimeScale(1.0);
        InGameManager::isGamePaused = false;
        e.Scenes().LoadScene(e.Scenes().ActiveSceneName());
    } else if (BtnName == "Home") {
        e.Clock().SetTimeScale(1.0);
        InGameManager::isGamePaused = false;
        e.Scenes().LoadScene(SceneNames::kMenu);
    }
}

}  // namespace game
