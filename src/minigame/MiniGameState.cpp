#include "minigame/MiniGameState.h"

#include "minigame/AddForce.h"
#include "minigame/Audios.h"
#include "minigame/InGameManager.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "minigame/MiniTutorial.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SwitchCollision.h"

namespace game {

void ResetMiniGameState() {
    AddForce::Traincrash = false;
    AddForce::isGameOver = false;
    LevelManagerPaperTrain::crashCount = 0;
    LevelManagerPaperTrain::instance = nullptr;
    SwitchCollision::inStay = false;
    InGameManager::isGamePaused = false;
    InGameManager::instance = nullptr;
    SignalHelpManager::instance = nullptr;
    MiniTutorial::instance = nullptr;
    Audios::instance = nullptr;
}

}  // namespace game
