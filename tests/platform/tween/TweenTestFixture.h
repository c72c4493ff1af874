#pragma once
// A headless engine with one empty scene and its tween system, stepped in frames of 1/60 s.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"

class TweenTestFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine_.Scenes().Register("Test", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Test");
        tweens_ = &engine::TweenSystem::Of(engine_);
    }

    engine::Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }
    engine::GameObject& MakeObject(const char* name, const engine::Vec3& at = engine::Vec3(0.0f)) {
        engine::GameObject* g = GetScene().CreateObject(name);
        g->GetTransform().SetPosition(at);
        return *g;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    /// Runs whole frames for `seconds` of real time.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    engine::Engine engine_;
    engine::TweenSystem* tweens_ = nullptr;
};
