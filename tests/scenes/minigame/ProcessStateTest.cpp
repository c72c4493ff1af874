// The one reset of the process-wide values, for the mini-game: after a
// mini-level has run with its autopilot requested, ResetProcessState puts the
// request back, and the pictures kept for the board and the HUD are made afresh,
// so a renderer that freed the pixels it uploaded leaves nothing empty behind.

#include <gtest/gtest.h>

#include <vector>

#include "minigame/MiniAutopilot.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "scenes/kit/Pictures.h"
#include "support/TestAssets.h"

namespace {

/// Runs a second of mini-level 1 in a fresh engine; returns its signals' lamp textures.
std::vector<engine::TexturePtr> RunMiniLevel() {
    engine::Engine engine;
    engine::RunServices services;
    services.assetsFolder = test_support::GameAssetsFolder();
    engine::AddHeadlessSystems(engine, std::move(services));
    game::RegisterMiniGameScenes(engine);
    EXPECT_TRUE(engine.Scenes().LoadScene("Level1_PaperTrain"));
    for (int f = 0; f < 60; ++f) engine.Frame(1.0 / 60.0);
    std::vector<engine::TexturePtr> lamps;
    for (const auto* signal : engine.Scenes().FindObjectsOfType<game::SignalManagerPaperTrain>(true)) {
        lamps.push_back(signal->_red);
        lamps.push_back(signal->_green);
    }
    engine.Scenes().UnloadAll();
    return lamps;
}

TEST(MiniGameProcessState, TheResetClearsTheAutopilotRequestAndMakesTheKeptPicturesAfresh) {
    engine::ResetProcessState();
    game::MiniAutopilot::requested = true;
    const std::vector<engine::TexturePtr> lamps = RunMiniLevel();
    ASSERT_FALSE(lamps.empty()) << "mini-level 1 has no signal";
    // What a renderer that frees uploaded pixels does to every picture it drew.
    for (const engine::TexturePtr& t : lamps) t->ReleasePixels();
    for (const engine::SpritePtr& s : {game::kit::StarPicture(), game::kit::ArrowPicture()}) s->GetTexture()->ReleasePixels();

    engine::ResetProcessState();

    EXPECT_FALSE(game::MiniAutopilot::requested);
    for (const engine::TexturePtr& t : RunMiniLevel()) EXPECT_TRUE(t->HasPixels()) << "a lamp texture kept from the last run";
    EXPECT_TRUE(game::kit::StarPicture()->GetTexture()->HasPixels());
    EXPECT_TRUE(game::kit::ArrowPicture()->GetTexture()->HasPixels());
    engine::ResetProcessState();
}

}  // namespace
