#pragma once
// A headless driving level with just the objects the level's rules need: the
// run-long game manager, the driver controls and their widgets, one locomotive
// (body, two driven wheels, headlight, rear-view camera, view targets), the
// level manager with its camera effect, the train sounds and the main camera.
//
// Without a physics system nothing is stepped, so a body's velocity is whatever
// the test sets (the physics is stubbed); physics events are delivered by
// calling the train's hooks with colliders made for the purpose.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "level/Orbit.h"
#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "level/WheelManager.h"
#include "platform/ads/AdsService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace level_test {

using engine::GameObject;
using engine::Vec3;

/// An ads service whose readiness the test sets; it counts what the game asks of it.
class FakeAds : public engine::AdsService {
public:
    void Start(const std::string& /*appKey*/) override {}
    void NotifyPause(bool /*paused*/) override {}
    void PrepareFullScreenAd() override { ++prepared; }
    bool FullScreenAdReady() const override { return fullScreenReady; }
    void ShowFullScreenAd() override { ++fullScreenShown; }
    bool RewardedVideoReady() const override { return videoReady; }
    void PlayRewardedVideo() override { ++videosPlayed; }
    void PrepareTopBanner() override {}
    void RevealBanner() override {}
    /// The video that is playing runs to its end: the reward notification goes out.
    void FinishVideo() { SendVideoRewarded(); }

    bool fullScreenReady = false;
    bool videoReady = false;
    int prepared = 0;
    int fullScreenShown = 0;
    int videosPlayed = 0;
};

/// Runs an action in its next Update, so that the action happens inside a frame
/// as a control's handler does (scene loads then wait for the end of the frame).
class InFrame : public engine::Component {
public:
    explicit InFrame(std::function<void()> action) : action_(std::move(action)) {}
    void Update() override {
        if (action_) std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

/// The level's widgets and objects, as the scene builder would fill them.
struct Level {
    game::TrainController* controls = nullptr;
    game::TrainManager* train = nullptr;
    game::LevelManager* manager = nullptr;
    game::SoundManager* sound = nullptr;
    game::Orbit* orbit = nullptr;
    GameObject* trainObject = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<engine::Rigidbody*> wheels;
    std::vector<game::WheelManager*> wheelManagers;
    GameObject* light = nullptr;
    GameObject* revCam = nullptr;
    GameObject* camPos = nullptr;
    GameObject* cameraEffect = nullptr;
    GameObject* mainCamera = nullptr;
};

class LevelRulesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    LevelRulesFixture() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        services.ads = ads_;
        engine::AddRunServices(engine_, std::move(services));
        for (const char* name : {"Level1", "Level3", "Loading", "Menu", "TrainSelection"}) {
            engine_.Scenes().Register(name, [](engine::Scene&) {});
        }
        engine_.Scenes().LoadScene("Level1");
        Scene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }

    engine::Scene& Scene() { return *engine_.Scenes().ActiveScene(); }
    game::GameManager& Wallet() { return *game::GameManager::instance.Get(); }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, 8000, std::vector<std::int16_t>(8000, 100));
    }
    static engine::SpritePtr Picture(std::uint8_t shade) {
        return engine::Sprite::FromTexture(engine::Texture::Solid(2, 2, shade, shade, shade));
    }

    GameObject* Widget(const std::string& name, GameObject* parent) { return Scene().CreateObject(name, parent); }
    engine::Scrollbar* Lever(const std::string& name, GameObject* parent) {
        return Widget(name, parent)->AddComponent<engine::Scrollbar>();
    }
    engine::Toggle* GearToggle(const std::string& name, GameObject* parent) {
        GameObject* g = Widget(name, parent);
        g->AddComponent<engine::Image>();
        return g->AddComponent<engine::Toggle>();
    }
    engine::Text* Label(const std::string& name, GameObject* parent) {
        return Widget(name, parent)->AddComponent<engine::Text>();
    }
    GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
        GameObject* g = Scene().CreateObject(name, parent);
        g->SetActive(false);
        return g;
    }

    void BuildControls() {
        engine::Engine::BuildScope build(engine_);
        GameObject* root = Scene().CreateObject("TrainController");
        auto* c = root->AddComponent<game::TrainController>();
        level_.controls = c;
        c->GameUI = Widget("GameUI", root);
        c->Dashboard = Inactive("Dashboard", root);
        c->scrollbar = Lever("scrollbar", c->GameUI);
        c->Dashboard_Scrollbar = Lever("Dashboard_Scrollbar", c->Dashboard);
        c->Rev_DriveBtn = GearToggle("Rev_DriveBtn", c->GameUI);
        c->Rev_DriveDashboardBtn = GearToggle("Rev_DriveDashboardBtn", c->Dashboard);
        c->Reverse_sprite = reverseSprite_;
        c->Drive_sprite = driveSprite_;
        c->Reverse_sprite_dashboard = reverseSpriteDashboard_;
        c->Drive_sprite_dashboard = driveSpriteDashboard_;
        c->speedNeedle = Widget("speedNeedle", c->GameUI)->AddComponent<engine::Image>();
        c->Speed_text = Label("Speed_text", c->GameUI);
        c->Time_text = Label("Time_text", c->GameUI);
        c->PausePopUp = Inactive("PausePopUp", root);
        c->LC_PopUp = Inactive("LC_PopUp", root);
        c->LF_PopUp = Inactive("LF_PopUp", root);
        c->LC_Distance = Label("LC_Distance", c->LC_PopUp);
        c->LC_Score = Label("LC_Score", c->LC_PopUp);
        c->LC_TotalScore = Label("LC_TotalScore", c->LC_PopUp);
        c->LF_Distance = Label("LF_Distance", c->LF_PopUp);
        c->LF_Score = Label("LF_Score", c->LF_PopUp);
        c->LF_TotalScore = Label("LF_TotalScore", c->LF_PopUp);
        c->LF_Reason = Label("LF_Reason", c->LF_PopUp);
    }

    /// A locomotive object (inactive, as in the scene data) with a body and two driven wheels.
    game::TrainManager* BuildLocomotive(const std::string& name, Level& out) {
        engine::Engine::BuildScope build(engine_);
        GameObject* loco = Inactive(name);
        out.trainObject = loco;
        out.body = loco->AddComponent<engine::Rigidbody>();
        out.body->SetUseGravity(false);
        auto* tm = loco->AddComponent<game::TrainManager>();
        out.train = tm;
        for (int i = 0; i < 2; ++i) {
            GameObject* wheel = Scene().CreateObject(name + "Wheel" + std::to_string(i), loco);
            auto* rb = wheel->AddComponent<engine::Rigidbody>();
            rb->SetUseGravity(false);
            out.wheels.push_back(rb);
            out.wheelManagers.push_back(wheel->AddComponent<game::WheelManager>());
            tm->wheelBody.push_back(rb);
        }
        out.light = Inactive("Light", loco);
        out.revCam = Inactive("RevCam", loco);
        tm->Light = out.light;
        tm->RevCam = out.revCam;
        out.camPos = Scene().CreateObject("CamPos", loco);
        out.camPos->GetTransform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
        for (const char* target : {"DriverPos", "SidePos", "TopPos"}) Scene().CreateObject(target, loco);
        return tm;
    }

    void BuildLevelManager() {
        engine::Engine::BuildScope build(engine_);
        GameObject* g = Scene().CreateObject("LevelManager");
        level_.manager = g->AddComponent<game::LevelManager>();
        level_.cameraEffect = Inactive("CameraEffect", g);
        level_.manager->CameraEffect = level_.cameraEffect;
    }

    void BuildSound() {
        engine::Engine::BuildScope build(engine_);
        GameObject* g = Scene().CreateObject("SoundManager");
        auto* s = g->AddComponent<game::SoundManager>();
        level_.sound = s;
        s->_trainIDLE = idleClip_;
        s->_trainSLOW = slowClip_;
        s->_trainFAST = fastClip_;
        s->_gameOVER = gameOverClip_;
        auto source = [&](const std::string& name) {
            return Scene().CreateObject(name, g)->AddComponent<engine::AudioSource>();
        };
        s->TrainSource = source("TrainSource");
        s->TrainSource->SetLoop(true);
        s->TrainIdle = source("TrainIdle");
        s->TrainIdle->SetClip(idleClip_);
        s->TrainIdle->SetLoop(true);
        s->BrakeSource = source("BrakeSource");
        s->BrakeSource->SetClip(Clip("brake"));
        s->HornSource = source("HornSource");
        s->HornSource->SetClip(Clip("horn"));
        s->GameOverSource = source("GameOverSource");
    }

    void BuildCamera() {
        engine::Engine::BuildScope build(engine_);
        level_.mainCamera = Scene().CreateObject("Main Camera");
        level_.orbit = level_.mainCamera->AddComponent<game::Orbit>();
        level_.orbit->SetEnabled(false);
    }

    /// Builds the whole level and runs the frames in which everything starts.
    Level& StartLevel(int levelTime = 150) {
        BuildControls();
        BuildLocomotive("Train0", level_);
        level_.controls->trains.push_back(level_.trainObject);
        BuildLevelManager();
        level_.manager->LevelTime = levelTime;
        BuildSound();
        BuildCamera();
        Frames(2);
        EXPECT_EQ(game::TrainManager::instance.Get(), level_.train);
        return level_;
    }

    /// Runs `action` inside the next frame, then finishes that frame.
    void DuringFrame(std::function<void()> action) {
        Scene().CreateObject("InFrame")->AddComponent<InFrame>(std::move(action));
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    /// Sets the speed the first wheel reports and runs a frame so the read-out follows.
    void SetWheelSpeed(float metresPerSecond) {
        level_.wheels.front()->SetVelocity(Vec3(0.0f, 0.0f, metresPerSecond));
        Frames(1);
    }

    /// A collider object standing for a trigger volume or an obstacle.
    engine::Collider& Volume(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* g = Scene().CreateObject(name);
        g->SetTag(tag);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        return *box;
    }
    void Hit(const std::string& tag) {
        GameObject* g = Scene().CreateObject("Thing");
        g->SetTag(tag);
        engine::Collision c;
        c.gameObject = g;
        level_.train->OnCollisionEnter(c);
    }

    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<FakeAds> ads_ = std::make_shared<FakeAds>();
    engine::Engine engine_;
    Level level_;

    std::shared_ptr<engine::AudioClip> idleClip_ = Clip("idle");
    std::shared_ptr<engine::AudioClip> slowClip_ = Clip("slow");
    std::shared_ptr<engine::AudioClip> fastClip_ = Clip("fast");
    std::shared_ptr<engine::AudioClip> gameOverClip_ = Clip("gameover");
    engine::SpritePtr reverseSprite_ = Picture(10);
    engine::SpritePtr driveSprite_ = Picture(50);
    engine::SpritePtr reverseSpriteDashboard_ = Picture(90);
    engine::SpritePtr driveSpriteDashboard_ = Picture(130);
};

/// Angle in degrees (0–360) of a rotation about the screen-depth axis.
inline float ScreenAngle(const engine::Transform& t) { return t.EulerAngles().z; }

}  // namespace level_test
