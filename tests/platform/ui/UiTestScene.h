/*
 * Sets up the smallest engine the UI tests need and compares rectangles edge by edge. The
 * constructor publishes the screen, adds the UI system, loads an empty scene and puts a canvas in
 * it, so layout and hit tests can start at once. Later size changes reach the engine through the
 * shared Screen.
 */
#pragma once
// A headless engine with a screen of a given size and an empty scene holding one canvas.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace engine::testing {

struct UiTestScene {
    explicit UiTestScene(int width = 1280, int height = 720) {
        screen = std::make_shared<Screen>();
        screen->width = width;
        screen->height = height;
        engine.GetServices().Set<Screen>(screen);
        ui = &engine.AddSystem(std::make_unique<UiSystem>());
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        scene = engine.Scenes().ActiveScene();
        canvas = UiFactory::CreateCanvas(*scene);
    }
    // Changes the Screen the services already hold, so nothing is rebuilt.
    void Resize(int width, int height) {
        screen->width = width;
        screen->height = height;
    }
    GameObject* Root() { return &canvas->GetGameObject(); }

    Engine engine;
    std::shared_ptr<Screen> screen;
    // Borrowed from engine, like the two pointers below.
    UiSystem* ui = nullptr;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

}  // namespace engine::testing
