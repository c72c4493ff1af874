/*
 * Builds a fresh headless engine for each test, with in-memory and fake services that the fixture
 * also holds, so a test can read back what the game stored, showed or reported. The constructor
 * registers scenes and templates and loads an empty board; a test then calls helpers to add a
 * level, a HUD, trains and volumes. The helpers only build objects: game time advances where
 * Frames, Run or RunUntil step the engine. The pointers set by Level and Hud are null until those
 * are called, and a test that reads them must call the helper first.
 */
#pragma once
// A toy-train board for the mini-game's components: real physics, a train
// template made of kinematic cars (markers, body volumes, the engine's sound and
// car list), the level controller, the HUD manager with its panels and hint
// pictures, and helpers for signals, the finish, obstacles and switches. Cars
// run along +z; the tests step whole frames of 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "minigame/AddForce.h"
#include "minigame/Audios.h"
#include "minigame/DetectChild.h"
#include "minigame/HeldInPlace.h"
#include "minigame/InGameManager.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "minigame/MiniGameState.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SoundManagerPaperTrain.h"
#include "platform/ads/AdsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Text.h"

namespace minigame_test {

using engine::GameObject;
using engine::Vec3;

/// An ads service whose readiness the test sets; it counts what the game asks.
class FakeAds : public engine::AdsService {
public:
    void Start(const std::string&) override {}
    void NotifyPause(bool) override {}
    void PrepareFullScreenAd() override { ++prepared; }
    // Fixed to true, so the ad tests depend on when the game asks for an ad and not on loading.
    bool FullScreenAdReady() const override { return true; }
    void ShowFullScreenAd() override { ++shown; }
    bool RewardedVideoReady() const override { return false; }
    void PlayRewardedVideo() override {}
    void PrepareTopBanner() override {}
    void RevealBanner() override {}
    int prepared = 0;
    // Goes up once per request to show a full-screen ad; the level tests read it before and after
    // each delay.
    int shown = 0;
};

/// Counts the copies of the explosion template that exist.
class BlastMarker : public engine::Component {};

class MiniGameFixture : public ::testing::Test {
protected:
    // Sixty of these steps make one game second.
    static constexpr double kFrame = 1.0 / 60.0;
    // Distance between car centres. The solid boxes are 1.0 long, which leaves a gap of 0.6
    // between neighbouring cars.
    static constexpr float kCarSpacing = 1.6f;

    // Process state is reset before anything is built, so a test does not start with what the last
    // one left there. The services are passed as copies of shared pointers, so store_, ads_ and
    // analytics_ stay usable after the bundle is moved into the engine. Those members are already
    // initialised when this body runs, although they are declared further down.
    MiniGameFixture() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        services.ads = ads_;
        services.analytics = analytics_;
        engine::AddHeadlessSystems(engine_, std::move(services));
        // These scenes get empty builders: game code can load them by name, and the tests supply
        // the content of the board themselves.
        for (const char* name : {"Board", "Menu", "TrainSelection", "Level1_PaperTrain", "Level2_PaperTrain",
                                 "Level3_PaperTrain", "Level4_PaperTrain", "Level5_PaperTrain"}) {
            engine_.Scenes().Register(name, [](engine::Scene&) {});
        }
        // The marker is the template's only component, which lets Blasts count explosions without
        // any visual effect.
        engine_.GetResources().RegisterTemplate("Explosion", [](GameObject& root) { root.AddComponent<BlastMarker>(); });
        // The template captures this because FillTrain reads engineClip_ when a copy is made, not
        // when the template is registered.
        engine_.GetResources().RegisterTemplate("Train3", [this](GameObject& root) { FillTrain(root, 3); });
        engine_.GetResources().RegisterTemplate("Train2", [this](GameObject& root) { FillTrain(root, 2); });
        // Must follow the registration above and come before Scene() is used, since Scene()
        // dereferences the active scene without a check.
        engine_.Scenes().LoadScene("Board");
        Scene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }
    // A destructor body runs before the members are destroyed, so this reset happens while engine_
    // still exists.
    ~MiniGameFixture() override { engine::ResetProcessState(); }

    engine::Scene& Scene() { return *engine_.Scenes().ActiveScene(); }

    // The samples are filler: tests tell clips apart by pointer, so each call makes a distinct
    // clip whatever its content.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, 8000, std::vector<std::int16_t>(800, 100));
    }

    /// A train of `cars` cars: the engine first (front at the root), the others behind it along −z.
    void FillTrain(GameObject& root, int cars) {
        engine::Scene& scene = root.GetScene();
        std::vector<engine::Ref<GameObject>> others;
        game::AddForce* engineCar = nullptr;
        GameObject* engineObject = nullptr;
        for (int i = 0; i < cars; ++i) {
            const bool isEngine = i == 0;
            GameObject* car = scene.CreateObject(isEngine ? "TrainEngine" : "TrainEngine" + std::to_string(i), &root);
            // Car i sits at z = -1.6 * i, so three cars stand at 0, -1.6 and -3.2. They are
            // created in this order as direct children of the root, and Car and CarPosition rely
            // on the child index being the car number.
            car->GetTransform().SetLocalPosition(Vec3(0.0f, 0.3f, -kCarSpacing * static_cast<float>(i)));
            auto* body = car->AddComponent<engine::Rigidbody>();
            // A kinematic body is moved by code and is not pushed by contacts, so an obstacle
            // cannot shove a car off its line.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            // One solid collider per car; the engine's is its part named "Capsule".
            GameObject* solid = isEngine ? scene.CreateObject("Capsule", car) : car;
            // With a length of 1.0 the box ends at 0.5 in front of and behind the car's centre,
            // the same places as the two markers below.
            solid->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.7f, 0.5f, 1.0f));
            GameObject* bodyVolume = scene.CreateObject("TrainBody", car);
            bodyVolume->SetTag("TrainBody");
            auto* volume = bodyVolume->AddComponent<engine::BoxCollider>();
            volume->SetSize(Vec3(0.6f, 0.4f, 0.9f));
            // A trigger reports overlaps without blocking. It is slightly smaller than the solid
            // box in each dimension.
            volume->SetTrigger(true);
            scene.CreateObject("Frontdir", car)->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.5f));
            scene.CreateObject("Backdir", car)->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -0.5f));
            auto* force = car->AddComponent<game::AddForce>();
            force->isEngine = isEngine;
            // In a train of one car, car 0 is both the engine and the last car.
            force->isLastBogi = i == cars - 1;
            if (isEngine) {
                engineCar = force;
                engineObject = car;
                car->AddComponent<engine::AudioSource>()->SetClip(engineClip_);
                car->AddComponent<game::SoundManagerPaperTrain>();
            } else {
                others.emplace_back(car);
            }
        }
        // Done after the loop because the list needs all the following cars to exist. With zero
        // cars there is no engine and nothing is added.
        if (engineCar != nullptr) engineObject->AddComponent<game::DetectChild>()->child = others;
    }

    /// A train copy whose engine's front marker is at `front`, heading +z (or −z when `backwards`).
    GameObject* Train(const std::string& kind, Vec3 front, bool backwards = false) {
        // The front marker lies 0.5 ahead of the root, so the root is placed that far behind the
        // requested point. For a front at z = 0 the root goes to z = -0.5, or to +0.5 when the
        // half turn about y flips the offset.
        const engine::Quat turn = backwards ? engine::QuatFromEulerDegrees(Vec3(0.0f, 180.0f, 0.0f)) : engine::QuatIdentity();
        const Vec3 root = front - (turn * Vec3(0.0f, 0.0f, 0.5f));
        return engine_.GetResources().Instantiate(kind, root, turn);
    }
    // Index 0 is the engine. The index must be below the train's car count.
    static game::AddForce* Car(GameObject* train, int index) {
        return train->GetTransform().GetChild(static_cast<size_t>(index))->GetGameObject().GetComponent<game::AddForce>();
    }
    static Vec3 CarPosition(GameObject* train, int index) {
        return train->GetTransform().GetChild(static_cast<size_t>(index))->Position();
    }

    /// The level controller, its sound and the level's clips.
    game::LevelManagerPaperTrain* Level(int totalTrain, int currentLevel = 1) {
        // Held until the method returns, so the level's numbers, sound and clips are all assigned
        // within one build scope.
        engine::Engine::BuildScope build(engine_);
        GameObject* g = Scene().CreateObject("LevelManager");
        // A second call adds another manager to the scene and points level_ and levelSound_ at the
        // new one; the earlier object is not removed.
        level_ = g->AddComponent<game::LevelManagerPaperTrain>();
        level_->total_train = totalTrain;
        level_->current_level = currentLevel;
        g->AddComponent<engine::AudioSource>();
        levelSound_ = g->AddComponent<game::SoundManagerPaperTrain>();
        auto* audios = Scene().CreateObject("Audios")->AddComponent<game::Audios>();
        audios->_trainEngine = engineClip_;
        audios->trainBake = brakeClip_;
        audios->LC_Sound = completeClip_;
        audios->LF_Sound = failClip_;
        return level_;
    }

    /// The HUD manager with its panels, texts and hint pictures.
    game::InGameManager* Hud() {
        engine::Engine::BuildScope build(engine_);
        GameObject* g = Scene().CreateObject("InGameManager");
        hud_ = g->AddComponent<game::InGameManager>();
        auto panel = [&](const char* name) {
            GameObject* p = Scene().CreateObject(name, g);
            // Panels start closed, so finding one active later means that the game opened it.
            p->SetActive(false);
            return p;
        };
        hud_->Pause = panel("Pause");
        hud_->LevelComplete = panel("LevelComplete");
        hud_->LevelFail = panel("LevelFail");
        hud_->TimerTxt = Scene().CreateObject("TimerTxt", g)->AddComponent<engine::Text>();
        hud_->TrainsTxt = Scene().CreateObject("TrainsTxt", g)->AddComponent<engine::Text>();
        hud_->LevelCounterTxt = Scene().CreateObject("LevelCounterTxt", g)->AddComponent<engine::Text>();
        // The hints are left active, unlike the panels, so a test can see which ones the game
        // hides.
        hud_->Help1 = Scene().CreateObject("Help1", g);
        hud_->Help2 = Scene().CreateObject("Help2", g);
        hud_->Help3 = Scene().CreateObject("Help3", g);
        hud_->HelpArrow = Scene().CreateObject("HelpArrow", g);
        hud_->Help4 = Scene().CreateObject("Help4", g);
        hud_->HelpArrow1 = Scene().CreateObject("HelpArrow1", g);
        return hud_;
    }

    /// A static trigger volume across the track from z0 to z1.
    GameObject* Volume(const std::string& name, float z0, float z1) {
        // Takes the two ends and derives centre and length: 3 to 4 gives a centre at 3.5 and a
        // length of 1. z1 must be greater than z0. The height of 0.3 matches the cars, and the
        // width of 2.0 covers them easily.
        GameObject* g = Scene().CreateObject(name);
        g->GetTransform().SetPosition(Vec3(0.0f, 0.3f, 0.5f * (z0 + z1)));
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(2.0f, 1.0f, z1 - z0));
        box->SetTrigger(true);
        return g;
    }
    game::SignalManagerPaperTrain* Signal(float z0, float z1, bool red) {
        GameObject* g = Volume("Signal", z0, z1);
        // Each signal gets its own material, so changing one lamp leaves the others alone even
        // though the two textures are shared. The first texture has to agree with SignalOff, where
        // true means red.
        g->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box(Vec3(0.2f)),
                                              engine::Material::Textured(red ? redLamp_ : greenLamp_));
        auto* s = g->AddComponent<game::SignalManagerPaperTrain>();
        s->SignalOff = red;
        s->_red = redLamp_;
        s->_green = greenLamp_;
        return s;
    }
    /// An obstacle on the track at z: a dynamic body (no gravity) tagged "Obstacle".
    GameObject* Obstacle(float z) {
        GameObject* g = Scene().CreateObject("Block");
        g->SetTag("Obstacle");
        // At the same height as the cars, so that they meet it squarely.
        g->GetTransform().SetPosition(Vec3(0.0f, 0.3f, z));
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(50.0f);
        rb->SetDrag(20.0f);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.6f));
        g->AddComponent<game::HeldInPlace>();
        return g;
    }

    int Blasts() {
        std::vector<BlastMarker*> found;
        Scene().CollectObjectsOfType(found);
        return static_cast<int>(found.size());
    }
    // Gives only the value; tests that must tell a missing key from a stored 0 ask store_->HasKey.
    int Store(const std::string& key) const { return store_->GetInt(key); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    // Rounds to whole frames: 2.9 s becomes 174. Plain truncation could lose a frame when the
    // division lands just below a whole number.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Runs frames until `done` holds (at most `seconds`); false when it never did.
    template <typename Fn>
    bool RunUntil(Fn done, double seconds = 20.0) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds steps no frame at all.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine_.Frame(kFrame);
        }
        return done();
    }

    // The three services are declared before engine_ and so are destroyed after it.
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<FakeAds> ads_ = std::make_shared<FakeAds>();
    std::shared_ptr<engine::RecordingAnalytics> analytics_ = std::make_shared<engine::RecordingAnalytics>();
    engine::Engine engine_;
    // Not owned: these point at components in the scene and follow the latest call of Level or
    // Hud.
    game::LevelManagerPaperTrain* level_ = nullptr;
    game::SoundManagerPaperTrain* levelSound_ = nullptr;
    game::InGameManager* hud_ = nullptr;

    std::shared_ptr<engine::AudioClip> engineClip_ = Clip("engine");
    std::shared_ptr<engine::AudioClip> brakeClip_ = Clip("brake");
    std::shared_ptr<engine::AudioClip> completeClip_ = Clip("complete");
    std::shared_ptr<engine::AudioClip> failClip_ = Clip("fail");
    // One-pixel textures; the tests compare the pointers and not the colours.
    engine::TexturePtr redLamp_ = engine::Texture::Solid(1, 1, 255, 0, 0);
    engine::TexturePtr greenLamp_ = engine::Texture::Solid(1, 1, 0, 255, 0);
};

}  // namespace minigame_test
