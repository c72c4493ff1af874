/*
 * Defines the process-wide globals and registers a callback that restores them. Initial values and
 * ResetGlobals share the same constants, so a new global needs a line in both places.
 */
#include "core/GameEnums.h"

#include "platform/core/ProcessState.h"

namespace game {

namespace {
constexpr const char* kInitialScene = "Menu";
constexpr std::int32_t kInitialLevel = 1;
constexpr std::int32_t kLevelCount = 11;
constexpr std::int32_t kLocomotiveCount = 9;
constexpr std::int32_t kInitialLocomotive = 0;
}  // namespace

std::string GameEnums::sSceneToBeLoaded = kInitialScene;
std::int32_t GameEnums::iCurrentLevel = kInitialLevel;
std::int32_t GameEnums::iTotalLevels = kLevelCount;
std::int32_t GameEnums::iTotalTrainsAvalaiable = kLocomotiveCount;
std::int32_t GameEnums::i_CurrentTrainSelected = kInitialLocomotive;

namespace {
// Defined after the globals because statics in one file initialise in order: the string already
// exists when this callback is registered.
const engine::ProcessReset kResetGlobals([] { GameEnums::ResetGlobals(); });
}  // namespace

void GameEnums::ResetGlobals() {
    sSceneToBeLoaded = kInitialScene;
    iCurrentLevel = kInitialLevel;
    iTotalLevels = kLevelCount;
    iTotalTrainsAvalaiable = kLocomotiveCount;
    i_CurrentTrainSelected = kInitialLocomotive;
}

}  // namespace game
