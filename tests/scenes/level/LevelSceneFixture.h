#pragma once
// A driving level built in-process, headless: the engine with the services and
// systems of a headless run (memory store, the game's assets), stepped in 60 Hz
// frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/GameEnums.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/kit/LevelFile.h"
#include "level/Autopilot.h"
#include "scenes/level/LevelScene.h"
#include "scenes/level/LevelScenes.h"
#include "support/TestAssets.h"

namespace level_test {

class LevelSceneFixture : public ::testing::Test {
protected:
    LevelSceneFixture() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.assetsFolder = test_support::GameAssetsFolder();
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
    }
    ~LevelSceneFixture() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }

    void Load(const std::string& scene = "Level1") {
        game::RegisterLevelScenes(engine_);
        ASSERT_TRUE(engine_.Scenes().LoadScene(scene));
    }
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60.0);
    }
    engine::GameObject* Find(const std::string& name) { return engine_.Scenes().FindIncludingInactive(name); }

    /// Loads the level of the level file `text` as scene `name`, driven by locomotive `locomotive`.
    void LoadText(const std::string& name, const char* text, int locomotive = 0) {
        game::GameEnums::i_CurrentTrainSelected = locomotive;
        const game::LevelParseResult parsed = game::ParseLevelData(text, name + ".json");
        ASSERT_TRUE(parsed.level) << parsed.error;
        const game::LevelData level = *parsed.level;
        engine_.Scenes().Register(name, [level](engine::Scene& s) { game::BuildLevelScene(s, level); });
        ASSERT_TRUE(engine_.Scenes().LoadScene(name));
    }

    /// Loads "Straight", 4 km of level, straight line with the end station at its
    /// far end, driven by locomotive `locomotive`.
    void LoadStraight(int locomotive) {
        LoadText("Straight", R"({"name": "Straight", "levelTime": 900,
          "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 4000}]},
          "train": {"front": 60},
          "endStation": {"at": 3900, "length": 100, "side": "left", "name": "Far"}})",
                 locomotive);
    }

    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
};

}  // namespace level_test
