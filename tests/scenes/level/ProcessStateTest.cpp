// The one reset of the process-wide values: after a driving level has run with
// the autopilot requested and the shared globals moved, ResetProcessState puts
// every one of them back, even while the level's objects still exist.

#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/RunLongObjects.h"
#include "level/HelpManager.h"
#include "level/LevelManager.h"
#include "level/Orbit.h"
#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/ProcessState.h"
#include "level/Autopilot.h"
#include "waypoints/WaypointManager.h"

namespace level_test {

namespace {

struct Instance {
    const char* name;
    bool (*set)();
};

const Instance kInstances[] = {
    {"GameManager", [] { return game::GameManager::instance.Get() != nullptr; }},
    {"LevelManager", [] { return game::LevelManager::instance.Get() != nullptr; }},
    {"HelpManager", [] { return game::HelpManager::instance.Get() != nullptr; }},
    {"Orbit", [] { return game::Orbit::instance.Get() != nullptr; }},
    {"SoundManager", [] { return game::SoundManager::instance.Get() != nullptr; }},
    {"TrainController", [] { return game::TrainController::instance.Get() != nullptr; }},
    {"TrainManager", [] { return game::TrainManager::instance.Get() != nullptr; }},
};

}  // namespace

TEST_F(LevelSceneFixture, ResetProcessStateClearsEverySharedValueALevelLeaves) {
    game::Autopilot::requested = true;
    game::GameEnums::i_CurrentTrainSelected = 4;
    game::AddRunLongObjects(engine_.Scenes().PersistentScene());  // as a real start does
    Load("Level1");
    Run(0.5);
    game::GameEnums::sSceneToBeLoaded = "LevelSelection";
    game::GameEnums::iCurrentLevel = 2;
    game::WaypointManager::Paths["Walk"] = nullptr;  // a walker sample's path
    for (const Instance& i : kInstances) EXPECT_TRUE(i.set()) << i.name << " is not set by Level1";

    engine::ResetProcessState();

    for (const Instance& i : kInstances) EXPECT_FALSE(i.set()) << i.name << "::instance survived the reset";
    EXPECT_TRUE(game::WaypointManager::Paths.empty());
    EXPECT_FALSE(game::Autopilot::requested);
    EXPECT_EQ(game::GameEnums::sSceneToBeLoaded, "Menu");
    EXPECT_EQ(game::GameEnums::iCurrentLevel, 1);
    EXPECT_EQ(game::GameEnums::i_CurrentTrainSelected, 0);
}

}  // namespace level_test
