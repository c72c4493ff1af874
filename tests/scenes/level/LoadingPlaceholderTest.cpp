// The stand-in loading screen leads on even when the game was left frozen.

#include <gtest/gtest.h>

#include "core/GameEnums.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "scenes/level/PlaceholderScenes.h"

namespace {

TEST(LoadingPlaceholder, LeadsOnAfterItsWaitEvenAtTimeScaleZero) {
    engine::ResetProcessState();
    engine::Engine engine;
    game::RegisterPlaceholderScenes(engine);
    engine.Scenes().Register("Target", [](engine::Scene&) {});
    game::GameEnums::sSceneToBeLoaded = "Target";
    engine.Clock().SetTimeScale(0.0);  // a level left through a frozen pop-up
    engine.Scenes().LoadScene("Loading");
    int frames = 0;
    while (engine.Scenes().ActiveSceneName() != "Target" && frames < 600) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Target");
    EXPECT_GE(frames, 240);  // not before its 4 s
}

}  // namespace
