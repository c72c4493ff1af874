#pragma once
// A headless run's engine for the online components: a memory store, a
// recording browser, the scripted (or a real) HTTP client, settings naming
// the configuration and counter hosts, the run-long GameManager, and a menu
// stand-in built like the real one: the music at 0.4, an active loading
// pop-up, the cross-promotion pop-up (inactive) with its picture, a
// download-now picture, the menu's button handler and ReadXML.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "core/GameManager.h"
#include "meta/MenuManager.h"
#include "online/ReadXML.h"
#include "platform/audio/AudioSource.h"
#include "platform/browser/RecordingBrowser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/render/Texture.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFactory.h"

class OnlineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kConfigHost = "config.test";
    static constexpr const char* kDocumentUrl = "https://config.test/zelkor/zelkor.xml";
    static constexpr float kSceneVolume = 0.4f;
    /// Size of the scene's placeholder pictures (the download-now tile is cut at it).
    static constexpr int kPlaceholderWidth = 64;
    static constexpr int kPlaceholderHeight = 32;

    /// `http`: the client of this run (null: the scripted one in `scripted_`).
    explicit OnlineFixture(std::shared_ptr<engine::HttpClient> http = nullptr) {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        services.browser = browser_;
        services.http = http ? std::move(http) : scripted_;
        services.settings.config_host = kConfigHost;
        engine::AddHeadlessSystems(engine_, std::move(services));
        settings_ = engine_.GetServices().Get<engine::Settings>();
        engine_.Scenes().Register("Menu", [this](engine::Scene& scene) { BuildMenu(scene); });
        engine_.Scenes().Register("Other", [](engine::Scene&) {});
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }
    ~OnlineFixture() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }

    /// Loads the menu stand-in (the start-up sequence begins at once).
    void OpenMenu() {
        engine_.Scenes().LoadScene("Menu");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    /// Runs frames until `seconds` of game time since the engine started.
    void RunUntil(double seconds) {
        while (engine_.Clock().Time() + 1e-9 < seconds) engine_.Frame(kFrame);
    }
    /// Frames at about 200 a second of wall time until `done` holds or
    /// `limitSeconds` have passed (for real servers); returns the frames run.
    template <typename Done>
    int RunRealTime(Done done, double limitSeconds = 8.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            engine_.Frame(kFrame);
            longestFrameSeconds_ = std::max(
                longestFrameSeconds_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return frames;
    }

    bool CrossPopUpOpen() const { return crossPopUp_ != nullptr && crossPopUp_->ActiveSelf(); }
    bool LoadingPopUpOpen() const { return loadingPopUp_ != nullptr && loadingPopUp_->ActiveSelf(); }
    /// The texture shown by the cross-promotion picture.
    engine::TexturePtr CrossTexture() const { return crossImage_->GetSprite() ? crossImage_->GetSprite()->GetTexture() : nullptr; }
    engine::TexturePtr DownloadTexture() const {
        return downloadImage_->GetSprite() ? downloadImage_->GetSprite()->GetTexture() : nullptr;
    }

    /// Wall seconds of the longest frame RunRealTime ran: a request that blocked
    /// the frame would show here as its whole timeout.
    double longestFrameSeconds_ = 0.0;
    engine::Engine engine_;
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::RecordingBrowser> browser_ = std::make_shared<engine::RecordingBrowser>();
    std::shared_ptr<engine::ScriptedHttpClient> scripted_ = std::make_shared<engine::ScriptedHttpClient>();
    engine::Settings* settings_ = nullptr;
    /// Scene data given to the next menu's ReadXML.
    int gameId_ = 5;
    bool isPortrait_ = false;
    engine::HttpRequestOptions documentOptions_ = game::ReadXML::DocumentRequestDefaults();
    engine::HttpRequestOptions pictureOptions_ = game::ReadXML::PictureRequestDefaults();

    // The live menu's objects.
    game::ReadXML* readXml_ = nullptr;
    game::MenuManager* menu_ = nullptr;
    engine::AudioSource* music_ = nullptr;
    engine::GameObject* loadingPopUp_ = nullptr;
    engine::GameObject* crossPopUp_ = nullptr;
    /// The daily reward's pop-up, closed at start (a test opens it).
    engine::GameObject* rewardPopUp_ = nullptr;
    engine::Image* crossImage_ = nullptr;
    engine::Image* downloadImage_ = nullptr;
    engine::TexturePtr placeholder_ = engine::Texture::Solid(kPlaceholderWidth, kPlaceholderHeight, 90, 90, 90);

private:
    void BuildMenu(engine::Scene& scene) {
        using engine::RectLayout;
        music_ = scene.CreateObject("MenuAudio")->AddComponent<engine::AudioSource>();
        music_->SetVolume(kSceneVolume);
        engine::GameObject* canvas = &engine::UiFactory::CreateCanvas(scene)->GetGameObject();
        loadingPopUp_ = scene.CreateObject("LoadingPopUp", canvas);
        crossPopUp_ = scene.CreateObject("CrossPromo", canvas);
        crossPopUp_->SetActive(false);
        const auto layout = RectLayout::Anchored(engine::Anchor::kCenter, engine::Vec2(0.0f), engine::Vec2(400.0f, 200.0f));
        crossImage_ = engine::UiFactory::CreateImage(scene, "crossImageSprite", crossPopUp_, layout, engine::Vec4(1.0f),
                                                     engine::Sprite::FromTexture(placeholder_));
        downloadImage_ = engine::UiFactory::CreateImage(scene, "donwloadNowImageSprite", canvas, layout,
                                                        engine::Vec4(1.0f), engine::Sprite::FromTexture(placeholder_));
        rewardPopUp_ = scene.CreateObject("DailyReward", canvas);
        rewardPopUp_->SetActive(false);
        menu_ = scene.CreateObject("MenuManager")->AddComponent<game::MenuManager>();
        menu_->CrossPromo = crossPopUp_;
        menu_->DailyReward = rewardPopUp_;
        menu_->crossPromoLink = [] { return game::ReadXML::crossPromoLink.value_or(""); };
        readXml_ = scene.CreateObject("ReadXML")->AddComponent<game::ReadXML>();
        readXml_->game_id = gameId_;
        readXml_->isPortrait = isPortrait_;
        readXml_->MenuAudio = music_;
        readXml_->CrossPopUp = crossPopUp_;
        readXml_->openPopUp = [this](engine::GameObject& popUp) { menu_->OpenPopUp(popUp); };
        readXml_->LoadingPopUp = loadingPopUp_;
        readXml_->crossImageSprite = crossImage_;
        readXml_->donwloadNowImageSprite = downloadImage_;
        readXml_->documentRequest = documentOptions_;
        readXml_->pictureRequest = pictureOptions_;
    }
};
