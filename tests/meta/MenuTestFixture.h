#pragma once
// A headless run's engine (AddHeadlessSystems) for the menu, loading screen, level selection and daily
// reward: a memory store, a recording browser, a device clock set to a fixed
// date, the screen, the quit request and the input system (for the back key),
// with the run-long GameManager in the persistent scene. Scenes named in
// Register() are empty stand-ins whose loading can be watched.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/browser/RecordingBrowser.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/tween/TweenSystem.h"

class MenuTestFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    MenuTestFixture() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        services.browser = browser_;
        services.clock = clock_;
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        screen_ = engine_.GetServices().Get<engine::Screen>();
        quit_ = engine_.GetServices().Get<engine::QuitRequest>();
        clock_->Set(At("2026-12-24T09:15:00"));
        Register({"Test", "Menu", "Loading", "TrainSelection", "LevelSelection", "Level1", "Level2", "Level3",
                  "Level1_PaperTrain", "Level3_PaperTrain"});
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
        engine_.Scenes().LoadScene("Test");
    }
    ~MenuTestFixture() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }

    static engine::LocalDateTime At(const char* iso) { return *engine::LocalDateTime::FromIsoText(iso); }

    void Register(std::initializer_list<const char*> names) {
        for (const char* name : names) engine_.Scenes().Register(name, [](engine::Scene&) {});
    }
    engine::Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }
    std::string SceneName() const { return engine_.Scenes().ActiveSceneName(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    void PressBack() {
        input_->InjectKey(engine::Key::Back, true);
        engine_.Frame(kFrame);
        input_->InjectKey(engine::Key::Back, false);
        engine_.Frame(kFrame);
    }

    engine::Engine engine_;
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::RecordingBrowser> browser_ = std::make_shared<engine::RecordingBrowser>();
    std::shared_ptr<engine::DeviceClock> clock_ = std::make_shared<engine::DeviceClock>();
    engine::Screen* screen_ = nullptr;
    engine::QuitRequest* quit_ = nullptr;
    engine::InputSystem* input_ = nullptr;
};
