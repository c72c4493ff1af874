/*
 * The constructor hands the services to the engine and registers the scenes; Open then loads the
 * garage, which runs BuildGarage and points garage_, camera_, exhibits_ and panel_ at the new
 * objects. A test must therefore call Open before Click or any use of those pointers. Clicks go
 * through the handler's dispatcher, and results are read from the widgets, the store, the ads
 * counters and the game manager. Reopen rebuilds the scene while the store and the manager keep
 * their state.
 */
#pragma once
// A garage built in-process on a headless run's engine: the run-long game manager in the
// persistent scene, a memory store, a recording browser, an ads service whose
// videos end when the test says so, and a "TrainSelection" scene holding the
// controller with every field filled, nine exhibits with their front-view
// points, the garage camera and the widgets, stepped in 60 Hz frames.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "meta/SelectionTrainScript.h"
#include "meta/TrainSelectionCamera.h"
#include "meta/TrainSelectionHandler.h"
#include "platform/ads/AdsService.h"
#include "platform/browser/RecordingBrowser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Texture.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFactory.h"

namespace garage_test {

/// Rewarded videos that are ready when the test says so and end on Finish().
class ScriptedAds final : public engine::AdsService {
public:
    void Start(const std::string&) override {}
    void NotifyPause(bool) override {}
    void PrepareFullScreenAd() override {}
    // Full-screen ads are never ready, so code that asks first won't show one.
    bool FullScreenAdReady() const override { return false; }
    void ShowFullScreenAd() override {}
    // Not ready while a video plays, so a second PlayRewardedVideo is ignored and played counts
    // only videos that really began.
    bool RewardedVideoReady() const override { return ready && !playing; }
    void PlayRewardedVideo() override {
        if (RewardedVideoReady()) {
            playing = true;
            ++played;
        }
    }
    void PrepareTopBanner() override { ++bannersPrepared; }
    void RevealBanner() override { ++bannersRevealed; }
    /// The playing video has run to its end: the reward goes out.
    void Finish() {
        // Without a playing video no reward goes out, so a stray or repeated Finish pays nothing.
        if (!playing) return;
        // Cleared before the reward is sent, so a receiver that asks for the next video at once
        // isn't told that one is still playing.
        playing = false;
        SendVideoRewarded();
    }

    // A test sets this to false to act out having no video to offer.
    bool ready = true;
    bool playing = false;
    int played = 0;
    int bannersPrepared = 0;
    int bannersRevealed = 0;
};

class GarageFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kCount = 9;
    /// Prices of the test garage: 1000 × the index.
    static std::int32_t Price(int index) { return 1000 * index; }
    /// Where the download-now tile's own picture is cut, and its pivot.
    static engine::UiRect TileRect() { return engine::UiRect{engine::Vec2(8.0f, 4.0f), engine::Vec2(48.0f, 54.0f)}; }
    static engine::Vec2 TilePivot() { return engine::Vec2(0.25f, 0.75f); }

    GarageFixture() {
        // Process-wide state outlives a fixture, so it is reset here before the systems are added
        // and again in the destructor; otherwise one test's globals would reach the next.
        engine::ResetProcessState();
        engine::RunServices services;
        // The fixture keeps its own shared handles to these services, so a test can prepare and
        // inspect what the game uses.
        services.store = store_;
        services.browser = browser_;
        services.ads = ads_;
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        settings_ = engine_.GetServices().Get<engine::Settings>();
        // Empty scenes are enough here: a change to Menu or Loading only has to succeed.
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
        engine_.Scenes().Register("Loading", [](engine::Scene&) {});
        // The builder runs at each load, so pointers a test saved from an earlier visit are stale
        // after Reopen.
        engine_.Scenes().Register("TrainSelection", [this](engine::Scene& scene) { BuildGarage(scene); });
        // Lives in the persistent scene, so changing scenes doesn't destroy it.
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }
    ~GarageFixture() override {
        // Scenes go first, while the engine, the services and the process state their components
        // may use still exist.
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }

    /// Loads the garage and runs its first frame (the start-up).
    void Open() {
        // A failed load ends Open but not the calling test, since ASSERT only returns from the
        // function it stands in.
        ASSERT_TRUE(engine_.Scenes().LoadScene("TrainSelection"));
        engine_.Frame(kFrame);
    }
    /// Leaves the garage and opens it again (the next visit).
    void Reopen() {
        // Passing through the empty Menu scene makes this a real departure, with a frame run there
        // before the garage is built anew.
        engine_.Scenes().LoadScene("Menu");
        engine_.Frame(kFrame);
        Open();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    // Rounded, not cut: a quotient just below a whole number would otherwise lose a frame. 0.5 s
    // gives 30 frames.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// A button string through the dispatcher, then long enough for it to act.
    void Click(const std::string& name) {
        // The handler acts only after kButtonDelay; the extra 0.05 s adds three frames, so the
        // action has happened when Click returns.
        garage_->OnClick(name);
        Run(game::TrainSelectionHandler::kButtonDelay + 0.05);
    }

    // Looks at the object's own flag, not its parents', and treats null as not shown.
    static bool Shown(const engine::GameObject* object) { return object != nullptr && object->ActiveSelf(); }
    template <typename T>
    static bool Shown(const engine::Ref<T>& widget) {
        // A reference to a GameObject is tested directly, one to a component through the object
        // that carries it. An empty reference counts as not shown in both branches.
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return Shown(widget.Get());
        } else {
            return widget.Get() != nullptr && widget->GetGameObject().ActiveSelf();
        }
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text->GetText(); }
    std::int32_t Key(const std::string& key) const { return store_->GetInt(key); }
    std::string Record() const { return store_->GetString("TRAINS"); }
    // Dereferences without a check, so it needs the game manager made in the constructor to be
    // alive.
    game::GameManager& Manager() const { return *game::GameManager::instance.Get(); }

    engine::Engine engine_;
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::RecordingBrowser> browser_ = std::make_shared<engine::RecordingBrowser>();
    engine::Settings* settings_ = nullptr;
    std::shared_ptr<ScriptedAds> ads_ = std::make_shared<ScriptedAds>();
    engine::InputSystem* input_ = nullptr;

    // Null until the first Open, then replaced at each load; the scene owns the objects.
    game::TrainSelectionHandler* garage_ = nullptr;
    game::TrainSelectionCamera* camera_ = nullptr;
    std::vector<game::SelectionTrainScript*> exhibits_;
    engine::GameObject* panel_ = nullptr;

private:
    void BuildGarage(engine::Scene& scene) {
        using engine::RectLayout;
        using engine::UiFactory;
        using engine::Vec3;
        // Only this list grows by push_back, so only it needs emptying; the single pointers are
        // overwritten, and the handler's lists are new with the handler.
        exhibits_.clear();
        engine::GameObject* root = &UiFactory::CreateCanvas(scene, "Canvas")->GetGameObject();
        auto* handlerObject = scene.CreateObject("TrainSelectionHandler");
        // Added before its fields are filled; its start-up waits for the frame that Open runs
        // after loading.
        garage_ = handlerObject->AddComponent<game::TrainSelectionHandler>();
        game::TrainSelectionHandler& g = *garage_;
        auto button = [&](const char* name) { return UiFactory::CreateButton(scene, name, root, RectLayout::Fill(), name); };
        auto text = [&](const char* name) { return UiFactory::CreateText(scene, name, root, RectLayout::Fill(), ""); };
        // The flag is the state the scene begins in: the pop-ups hidden, the offer, video and
        // channel objects shown.
        auto group = [&](const char* name, bool active) {
            engine::GameObject* o = &UiFactory::CreateRect(scene, name, root, RectLayout::Fill())->GetGameObject();
            o->SetActive(active);
            return o;
        };
        g.leftArrow = button("leftArrow");
        g.rightArrow = button("rightArrow");
        g.buyBtn = button("buyBtn");
        g.playBtn = button("playBtn");
        g.lockTexture = UiFactory::CreateImage(scene, "lockTexture", root, RectLayout::Fill(), engine::Vec4(1.0f));
        g.totalCoins = text("totalCoins");
        g.trainCost = text("trainCost");
        g.videoad_count_text = text("videoad_count_text");
        g.rateme_text = text("rateme_text");
        g.videoCountOBJ = group("videoCountOBJ", true);
        g.RewardPopUp = group("RewardPopUp", false);
        g.SharePopUp = group("SharePopUp", false);
        g.RateUsPopUp = group("RateUsPopUp", false);
        g.OfferButton = group("OfferButton", true);
        g.youtubeBTN = group("youtubeBTN", true);
        // The tile's own picture: a cut of a small texture with its own pivot.
        auto own = std::make_shared<engine::Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
        // A cut and pivot unlike a whole-texture sprite's let a test tell whether this picture is
        // still the tile's own or has been replaced. The texture is 64 × 64 with four bytes per
        // pixel.
        g.donwloadNowImageSprite = UiFactory::CreateImage(
            scene, "donwloadNowImageSprite", root, RectLayout::Fill(), engine::Vec4(1.0f),
            engine::Sprite::Create(own, TileRect(), TilePivot()));
        panel_ = scene.CreateObject("NEC");
        // The panel is put away by its height and stays active, so tests must look at its
        // position, not at Shown().
        panel_->GetTransform().SetPosition(Vec3(0.0f, game::GameManager::kPanelHiddenY, 0.0f));
        g.NEC = panel_;

        engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
        camera_ = cameraObject->AddComponent<game::TrainSelectionCamera>();
        engine::GameObject* rest = scene.CreateObject("_StaticPos");
        rest->GetTransform().SetPosition(Vec3(0.0f, 8.0f, -20.0f));
        camera_->_StaticPos = rest;
        camera_->target = scene.CreateObject("Centre");
        camera_->trainSelectionUI = root;
        g.camRef = camera_;
        for (int i = 0; i < kCount; ++i) {
            engine::GameObject* exhibit = scene.CreateObject("Exhibit" + std::to_string(i));
            // Spaced 10 apart so that each exhibit has its own camera point: exhibit 3 stands at x
            // = 30 and its front point at (31, 1, 12).
            exhibit->GetTransform().SetPosition(Vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
            engine::GameObject* front = scene.CreateObject("Front", exhibit);
            front->GetTransform().SetLocalPosition(Vec3(1.0f, 1.0f, 12.0f));
            engine::GameObject* look = scene.CreateObject("Engine", exhibit);
            look->GetTransform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
            auto* script = exhibit->AddComponent<game::SelectionTrainScript>();
            script->TrainFrontViewCameraPos = front;
            script->TrainEngineTarget = look;
            exhibits_.push_back(script);
            // Index i must mean the same exhibit in all three lists and in exhibits_, so they are
            // filled together. Price(0) is 0, and index 3 costs 3000.
            g.trainSelectRef.emplace_back(script);
            g._Target.emplace_back(front);
            g.trainPrice.push_back(Price(i));
        }
    }
};

}  // namespace garage_test
