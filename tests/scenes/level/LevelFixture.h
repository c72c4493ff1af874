/*
 * Assembles an engine by hand for each test, one service and one system at a time, with helpers to
 * load a level, step it and look up its objects. The game's global choices outlive an engine, so
 * they are reset both before the systems are added and after the scenes are unloaded. A test calls
 * Load, then Run to let frames pass, then Find.
 */
#pragma once
// A driving level built in-process, headless: the engine with the systems a
// run has (UI, input, physics, tweens, silent audio), a memory store and the
// game's assets, stepped in 60 Hz frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/level/Autopilot.h"
#include "scenes/level/LevelScenes.h"

namespace level_test {

class LevelFixture : public ::testing::Test {
protected:
    LevelFixture() {
        game::GameEnums::ResetGlobals();
        game::Autopilot::requested = false;
        engine_.GetServices().Set<engine::Screen>(std::make_shared<engine::Screen>());
        engine_.GetServices().Set<engine::KeyValueStore>(std::make_shared<engine::MemoryStore>());
        const char* root = std::getenv("TRAINSIM_SOURCE_DIR");
        // Without the variable the folder is "./assets", so the test must then run from the source
        // root.
        engine_.GetResources().SetAssetsFolder(std::string(root != nullptr ? root : ".") + "/assets");
        engine_.AddSystem(std::make_unique<engine::UiSystem>()).SetDrawEnabled(false);
        input_ = &engine_.AddSystem(std::make_unique<engine::InputSystem>());
        engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine::TweenSystem::Of(engine_);
        engine_.AddSystem(engine::AudioSystem::CreateNull());
    }
    ~LevelFixture() override {
        // The destructor's body runs before engine_ is destroyed, so scene objects go while the
        // systems still exist.
        engine_.Scenes().UnloadAll();
        game::GameEnums::ResetGlobals();
        game::Autopilot::requested = false;
    }

    void Load(const std::string& scene = "Level1") {
        game::RegisterLevelScenes(engine_);
        // A failed assert returns from Load alone; the calling test carries on.
        ASSERT_TRUE(engine_.Scenes().LoadScene(scene));
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.05 s gives 3.5, cut to 3 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60.0);
    }
    engine::GameObject* Find(const std::string& name) { return engine_.Scenes().FindIncludingInactive(name); }

    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
};

}  // namespace level_test
