#include "platform/app/AppPlatform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/app/CommandLine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/script/InputCommands.h"
#include "platform/script/ScriptRunner.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

/// How far a tap reaches into the scene, in metres.
constexpr float kTapReach = 5000.0f;

Vec2 ScreenSize(Engine& engine) {
    const Screen* screen = engine.GetServices().Get<Screen>();
    return screen ? Vec2(static_cast<float>(screen->width), static_cast<float>(screen->height)) : Vec2(1280, 720);
}

/// The object whose collider lies under a screen point, seen through the current camera.
GameObject* PickSceneObject(Engine& engine, Vec2 screenPoint) {
    Camera* camera = Camera::Current(engine);
    if (camera == nullptr) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screenPoint, ScreenSize(engine));
    const auto hit = Physics::Raycast(camera->GetGameObject().GetScene(), ray.origin, ray.direction, kTapReach);
    return hit && hit->collider ? &hit->collider->GetGameObject() : nullptr;
}

std::optional<Vec2> ProjectSceneObject(Engine& engine, GameObject& object) {
    Camera* camera = Camera::Current(engine);
    if (camera == nullptr) return std::nullopt;
    const Vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position(), ScreenSize(engine));
    if (p.z <= 0.0f) return std::nullopt;
    return Vec2(p.x, p.y);
}

/// The frame systems both kinds of run have, in the order their hooks must run:
/// the UI fills its draw list before the renderer (added between them) draws it.
struct CommonSystems {
    UiSystem* ui = nullptr;
    InputSystem* input = nullptr;
};

CommonSystems AddUi(Engine& engine) {
    CommonSystems systems;
    systems.ui = &engine.AddSystem(std::make_unique<UiSystem>());
    return systems;
}

void AddSimulation(Engine& engine, CommonSystems& systems, std::unique_ptr<AudioSystem> audio) {
    systems.input = &engine.AddSystem(std::make_unique<InputSystem>());
    systems.input->SetScenePicker(&PickSceneObject);
    systems.input->SetSceneProjector(&ProjectSceneObject);
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    TweenSystem::Of(engine);
    engine.AddSystem(std::move(audio));
}

/// No window and no sound device; frames of exactly 1/60 s as fast as the CPU allows.
class HeadlessPlatform final : public AppPlatform {
public:
    explicit HeadlessPlatform(Engine& engine) {
        systems_ = AddUi(engine);
        systems_.ui->SetDrawEnabled(false);
        AddSimulation(engine, systems_, AudioSystem::CreateNull());
    }
    bool BeginFrame() override { return true; }
    double FrameDelta() override { return FrameClock::kHeadlessFrameTime; }
    void RegisterCommands(ScriptRunner& runner) override {
        // No picture without a renderer: `screenshot` fails and says so.
        RegisterInputCommands(runner, *systems_.input, {});
    }

private:
    CommonSystems systems_;
};

/// A real window with the renderer and the sound device; frames take real time.
class WindowedPlatform final : public AppPlatform {
public:
    WindowedPlatform(Engine& engine, std::unique_ptr<Window> window) : window_(std::move(window)) {
        systems_ = AddUi(engine);
        render_ = &engine.AddSystem(std::make_unique<RenderSystem>(*window_));
        std::string audioError;
        AddSimulation(engine, systems_, AudioSystem::CreateOpenAl(&audioError));
        if (Screen* screen = engine.GetServices().Get<Screen>()) {
            screen->width = window_->Width();
            screen->height = window_->Height();
        }
        LogInfo("window: " + window_->VideoDriver() + ", " + window_->RendererName());
        last_ = Clock::now();
    }

    void RegisterCommands(ScriptRunner& runner) override {
        RenderSystem* render = render_;
        RegisterInputCommands(runner, *systems_.input,
                              [render](const std::string& path) { return render->SaveScreenshot(path); });
    }

    bool BeginFrame() override {
        InputSystem* input = systems_.input;
        return window_->PumpEvents([this, input](const void* event) {
            input->HandleSdlEvent(event);
            WatchBackground(*static_cast<const SDL_Event*>(event));
        });
    }

    double FrameDelta() override {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }


private:
    using Clock = std::chrono::steady_clock;

    void WatchBackground(const SDL_Event& event) {
        if (event.type == SDL_APP_WILLENTERBACKGROUND) NotifyPause(true);
        if (event.type == SDL_APP_DIDENTERFOREGROUND) NotifyPause(false);
        if (event.type != SDL_WINDOWEVENT) return;
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) NotifyPause(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) NotifyPause(false);
    }

    std::unique_ptr<Window> window_;
    CommonSystems systems_;
    RenderSystem* render_ = nullptr;
    Clock::time_point last_;
};

}  // namespace

std::unique_ptr<AppPlatform> AppPlatform::Create(Engine& engine, const CommandLine& options, std::string& error) {
    if (options.headless) return std::make_unique<HeadlessPlatform>(engine);
    std::unique_ptr<Window> window = Window::Create(options.width, options.height, "trainsim", &error);
    if (!window) {
        error = "cannot open a window (" + error + "); run with --headless, or under xvfb-run";
        return nullptr;
    }
    return std::make_unique<WindowedPlatform>(engine, std::move(window));
}

std::string AssetsFolder() {
    if (const char* env = std::getenv("TRAINSIM_ASSETS"); env != nullptr && env[0] != '\0') return env;
    return TRAINSIM_ASSETS_DIR;
}

}  // namespace engine
