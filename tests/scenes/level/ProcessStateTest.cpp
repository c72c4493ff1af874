// The one reset of the process-wide values: after a driving level has run with
// the autopilot requested and the shared globals moved, ResetProcessState puts
// every one of them back, even while the level's objects still exist, and the
// HUD's pictures are made afresh (a renderer that freed the pixels it uploaded
// leaves no empty picture for the next run).

#include <gtest/gtest.h>

#include <vector>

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
#include "scenes/level/LevelIcons.h"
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
    const auto pictures = [] {
        using game::LevelIcons;
        return std::vector<engine::SpritePtr>{LevelIcons::Drive(false), LevelIcons::Drive(true), LevelIcons::Reverse(false),
                                              LevelIcons::Reverse(true), LevelIcons::SpeedDial()};
    };
    for (const engine::SpritePtr& p : pictures()) p->GetTexture()->ReleasePixels();

    engine::ResetProcessState();

    for (const Instance& i : kInstances) EXPECT_FALSE(i.set()) << i.name << "::instance survived the reset";
    EXPECT_TRUE(game::WaypointManager::Paths.empty());
    for (const engine::SpritePtr& p : pictures()) EXPECT_TRUE(p->GetTexture()->HasPixels()) << "a HUD picture kept from the run";
    EXPECT_FALSE(game::Autopilot::requested);
    EXPECT_EQ(game::GameEnums::sSceneToBeLoaded, "Menu");
    EXPECT_EQ(game::GameEnums::iCurrentLevel, 1);
    EXPECT_EQ(game::GameEnums::i_CurrentTrainSelected, 0);
}

}  // namespace level_test
