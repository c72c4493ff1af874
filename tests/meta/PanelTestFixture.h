#pragma once
// A headless engine with one empty scene, stepped in frames of 1/60 s, for the
// panel animations.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"

class PanelTestFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine_.Scenes().Register("Test", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Test");
    }
    engine::Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    engine::Engine engine_;
};
