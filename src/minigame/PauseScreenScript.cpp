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
        InGameManager::LeaveLevel(e, e.Scenes().ActiveSceneName());
    } else if (BtnName == "Home") {
        InGameManager::LeaveLevel(e, SceneNames::kMenu);
    } else if (BtnName == "MgBtn") {
        if (InGameManager* hud = InGameManager::instance.Get()) hud->OpenCrossPromotion();
    }
}

}  // namespace game
