// Every screen of the game at the screen shapes players hold: a desktop window,
// a phone drawn at its device pixels (2400×1080 at 2.625 to the dp), the small
// and the large landscape phone in dp (844×390, 915×412), and the small one at
// its device pixels with a notch and a home bar (2532×1170 at 3 to the dp, the
// safe area 750×369 dp). On each: every control
// a finger can reach is at least 48 dp each way, inside the screen and over no
// other control or card; no two cards overlap; every line of text is at least
// 14 pt and inside its box; in a driving level the middle third of the screen's
// height and the track's vanishing point stay clear. Walked as a player goes:
// the menu with its daily reward, settings and quit question, the garage with
// its offers and a locomotive for sale, level selection with its locked note,
// a driving level in each camera view with its hints, notices and cards, the
// complete card on either side, a toy-train level with its hints and cards,
// and the loading screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/RunLongObjects.h"
#include "core/DrivingRecords.h"
#include "core/SaveData.h"
#include "core/SaveKeys.h"
#include "level/LevelManager.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "minigame/InGameManager.h"
#include "platform/ads/AdsBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/SceneRegistry.h"
#include "support/ScreenAudit.h"
#include "support/TestAssets.h"

namespace {

using engine::GameObject;

struct Shape {
    const char* name;
    int width;
    int height;
    float pixelsPerDp;
    engine::Screen::Insets safeArea{};  ///< in screen pixels
};

const Shape kShapes[] = {
    {"1280x720", 1280, 720, 1.0f},
    {"2400x1080 at 2.625 px/dp", 2400, 1080, 2.625f},
    {"844x390", 844, 390, 1.0f},
    {"915x412", 915, 412, 1.0f},
    // The same small phone at its device pixels, its notch and rounded corners at
    // the sides and its home bar at the foot kept out of the safe area.
    {"2532x1170 at 3 px/dp with a notch and a home bar", 2532, 1170, 3.0f, {141.0f, 141.0f, 0.0f, 63.0f}},
};

class TouchLayout : public ::testing::Test {
protected:
    TouchLayout() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        game::RegisterAllScenes(engine_);
        game::AddRunLongObjects(engine_.Scenes().PersistentScene());
    }
    ~TouchLayout() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }

    engine::Screen& TheScreen() { return *engine_.GetServices().Get<engine::Screen>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 60.0);
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine_.Scenes().LoadScene(scene)) << scene;
        Frames(3);
    }
    GameObject* Find(const std::string& name) { return engine_.Scenes().FindIncludingInactive(name); }
    /// A finger on `name`'s centre and off again; then `seconds` for what it opens to grow in.
    void Tap(const std::string& name, double seconds = 0.6) {
        GameObject* object = engine_.Scenes().Find(name);
        ASSERT_NE(object, nullptr) << name << " is not on the screen";
        const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        input_->InjectTouch(7, engine::TouchAction::Down, at);
        Frames(2);
        input_->InjectTouch(7, engine::TouchAction::Up, at);
        Frames(static_cast<int>(seconds * 60.0) + 1);
    }
    void Key(engine::Key key, double seconds = 0.6) {
        input_->InjectKey(key, true);
        Frames(1);
        input_->InjectKey(key, false);
        Frames(static_cast<int>(seconds * 60.0) + 1);
    }

    /// The screen as it is now, at every shape: no fault of the touch rules (and,
    /// with `drivingView`, nothing drawn in the view ahead). `what` names the state.
    void CheckEveryShape(const std::string& what, bool drivingView = false) {
        const engine::Screen before = TheScreen();
        for (const Shape& shape : kShapes) {
            TheScreen().width = shape.width;
            TheScreen().height = shape.height;
            TheScreen().pixelsPerDp = shape.pixelsPerDp;
            TheScreen().safeArea = shape.safeArea;
            Frames(1);
            const test_support::ScreenAudit audit = test_support::AuditScreen(engine_);
            std::vector<std::string> faults = test_support::TouchFaults(audit);
            if (drivingView) {
                const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
                // The middle third of the height, and the middle third of the width
                // up to just above the vanishing point (a sixth of the height down).
                for (const engine::UiRect clear : {engine::UiRect{{0.0f, h / 3.0f}, {w, 2.0f * h / 3.0f}},
                                                   engine::UiRect{{w / 3.0f, h / 3.0f}, {2.0f * w / 3.0f, 0.85f * h}}}) {
                    for (const std::string& name : test_support::DrawnIn(audit, clear)) {
                        faults.push_back(name + " stands in the view ahead " + test_support::Describe(clear));
                    }
                }
            }
            EXPECT_FALSE(audit.controls.empty() && audit.texts.empty()) << what << " at " << shape.name << ": nothing on screen";
            std::string list;
            for (const std::string& f : faults) list += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << what << " at " << shape.name << ":" << list;
        }
        TheScreen() = before;
        Frames(1);
    }

    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
};

TEST_F(TouchLayout, TheMenuWithItsDailyRewardSettingsAndQuitQuestion) {
    Open("Menu");
    Frames(40);
    ASSERT_TRUE(Find("DailyReward")->ActiveInHierarchy()) << "a first start shows the daily reward";
    CheckEveryShape("the daily reward");
    Tap("CloseReward");
    CheckEveryShape("the menu");
    Tap("Settings");
    CheckEveryShape("the settings");
    Tap("CloseSettings");
    Key(engine::Key::Back);
    ASSERT_TRUE(Find("QuitPopUp")->ActiveInHierarchy());
    CheckEveryShape("the quit question");
    Tap("QuitNo");
    // A key brings the keys' line into the settings.
    Key(engine::Key::W, 0.1);
    Tap("Settings");
    ASSERT_TRUE(Find("ControlsKeys")->ActiveInHierarchy());
    CheckEveryShape("the settings with the keys");
}

TEST_F(TouchLayout, TheGarageWithItsOffersAndALocomotiveForSale) {
    Open("TrainSelection");
    Frames(60);
    CheckEveryShape("the garage");
    Tap("rightArrow", 1.5);
    ASSERT_TRUE(Find("buyBtn")->ActiveInHierarchy()) << "the second locomotive is for sale";
    CheckEveryShape("a locomotive for sale");
    Tap("BTN_FreeCoins");
    CheckEveryShape("the free coins card");
    Tap("RewardClose");
    Tap("BTN_Offer");
    CheckEveryShape("the all-levels card");
}

TEST_F(TouchLayout, TheGarageWithTheHouseBanner) {
    // The house banner comes along the top edge a moment after the garage opens; it
    // covers none of the garage's buttons, for sale or owned.
    engine::InstallAdsBackend(engine_, false, engine::Settings{}, "Copperwhistle");
    Open("TrainSelection");
    Frames(150);
    ASSERT_TRUE(Find("HouseBanner") != nullptr && Find("HouseBanner")->ActiveInHierarchy());
    CheckEveryShape("the garage with the banner");
    Tap("rightArrow", 1.5);
    CheckEveryShape("a locomotive for sale with the banner");
}

TEST_F(TouchLayout, LevelSelectionWithItsLockedNote) {
    Open("LevelSelection");
    Frames(30);
    CheckEveryShape("level selection");
    Tap("Level3", 0.3);
    ASSERT_TRUE(Find("LockedNote")->ActiveInHierarchy());
    CheckEveryShape("the locked note");
    // Ten levels driven, each with its record (the longest times there are), the eleventh open.
    game::SaveData& save = game::SaveData::Of(engine_);
    for (int level = 1; level <= 10; ++level) {
        game::DrivingRecords::Record(save, level, {1 + level % 3, 3599900 - level}, "run");
    }
    save.Set(game::SaveKeys::UnloackedLevelsCount, 11);
    Open("LevelSelection");
    Frames(30);
    CheckEveryShape("level selection with records");
}

TEST_F(TouchLayout, AToyTrainLevelWithItsHintsAndCards) {
    // The first mini-level teaches with a hand and a note; the board stands still while they wait.
    Open("Level1_PaperTrain");
    Frames(30);
    CheckEveryShape("a toy-train level");
    game::InGameManager* hud = game::InGameManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    // Each note with the longest of what it says.
    const std::pair<GameObject*, const char*> notes[] = {
        {hud->Help1.Get(), "A train is crossing: tap the signal to make it red!"},
        {hud->Help2.Get(), "Tap the switch: send the train to the finish!"}};
    for (const auto& [hint, text] : notes) {
        ASSERT_NE(hint, nullptr);
        hint->GetComponentInChildren<engine::Text>(true)->SetText(text);
        hint->SetActive(true);
        Frames(2);
        CheckEveryShape("the toy-train hint " + hint->Name());
        hint->SetActive(false);
    }
    Tap("Pause");
    ASSERT_TRUE(hud->Pause->ActiveInHierarchy());
    CheckEveryShape("the toy-train pause card");
    Tap("Resume");
    for (GameObject* card : {hud->LevelComplete.Get(), hud->LevelFail.Get()}) {
        card->SetActive(true);
        Frames(40);
        CheckEveryShape("the toy-train card " + card->Name());
        card->SetActive(false);
    }
}

TEST_F(TouchLayout, TheThirdToyTrainLevelsSignalHint) {
    Open("Level3_PaperTrain");
    Frames(30);
    for (const char* hint : {"Help3", "GreenButton"}) Find(hint)->SetActive(true);
    Frames(2);
    CheckEveryShape("the third toy-train level's hint");
}

TEST_F(TouchLayout, HeldUprightTheTurnCardReadsOnEveryPhone) {
    Open("Level1");
    for (const Shape& upright : {Shape{"390x844", 390, 844, 1.0f}, Shape{"1080x2400 at 2.625 px/dp", 1080, 2400, 2.625f},
                                 Shape{"412x915", 412, 915, 1.0f}}) {
        TheScreen().width = upright.width;
        TheScreen().height = upright.height;
        TheScreen().pixelsPerDp = upright.pixelsPerDp;
        Frames(2);
        ASSERT_TRUE(Find("TurnPhoneCard")->ActiveInHierarchy()) << upright.name;
        const test_support::ScreenAudit audit = test_support::AuditScreen(engine_);
        ASSERT_EQ(audit.texts.size(), 2u) << upright.name << ": the card covers the level";
        std::vector<std::string> faults = test_support::TouchFaults(audit);
        for (const test_support::ScreenAudit::Line& t : audit.texts) {
            if (!audit.screen.Contains(t.ink.min) || !audit.screen.Contains(t.ink.max)) {
                faults.push_back(t.name + " runs off the screen " + test_support::Describe(t.ink));
            }
        }
        std::string list;
        for (const std::string& f : faults) list += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << upright.name << ":" << list;
    }
}

TEST_F(TouchLayout, TheLoadingScreen) {
    Open("Loading");
    Frames(30);
    CheckEveryShape("the loading screen");
}

TEST_F(TouchLayout, ADrivingLevelInEveryCameraViewWithItsReadOutsHintsNoticesAndCards) {
    Open("Level1");
    Frames(10);
    game::TrainController* c = game::TrainController::instance.Get();
    ASSERT_NE(c, nullptr);
    // Everything that reads out the way ahead at once: station, signal, route, the stop bar, the limit.
    for (const char* name : {"NextStationPanel", "SignalRepeater", "RouteGuidance", "StopBar", "SpeedLimitSign"}) {
        Find(name)->SetActive(true);
    }
    for (int view = 0; view < 4; ++view) {
        CheckEveryShape("camera view " + std::to_string(c->camCount), true);
        // With a hint card up, and with two.
        Find("SignalHint")->SetActive(true);
        Frames(2);
        CheckEveryShape("camera view " + std::to_string(c->camCount) + " with the signal hint", true);
        Find("BrakeHint")->SetActive(true);
        Frames(2);
        CheckEveryShape("camera view " + std::to_string(c->camCount) + " with two hints", true);
        Find("SignalHint")->SetActive(false);
        Find("BrakeHint")->SetActive(false);
        c->CameraCheck();
        Frames(2);
    }
    for (const char* card : {"SpeedHint", "ReverseHint", "HornHint", "CamHint", "TurnHint", "WarningText", "OverspeedNotice"}) {
        Find(card)->SetActive(true);
        Frames(2);
        CheckEveryShape(std::string("the card ") + card, true);
        Find(card)->SetActive(false);
    }
    Key(engine::Key::L, 0.1);
    ASSERT_TRUE(Find("KeyHelp")->ActiveInHierarchy()) << "a key brings the key help";
    Find("StopBar")->SetActive(false);
    Frames(2);
    CheckEveryShape("the key help", true);
    Tap("PauseBtn");
    ASSERT_TRUE(Find("PausePopUp")->ActiveInHierarchy());
    CheckEveryShape("the pause card");
    Tap("pResume");
    // The longest reason the failed card gives.
    game::LevelManager::instance->failReason = game::LevelManager::kTimeUpReason;
    game::LevelManager::instance->OnLevelFail();
    Frames(90);
    ASSERT_TRUE(Find("LF_PopUp")->ActiveInHierarchy());
    CheckEveryShape("the failed card");
}

TEST_F(TouchLayout, TheWayToAPlatformOfTheEndStation) {
    // Level7 ends at a station of two platforms; its read-outs name the platform
    // from the start ("Central, platform 2", then "keep straight" for the first points).
    Open("Level7");
    Frames(10);
    ASSERT_TRUE(Find("RouteGuidance")->ActiveInHierarchy());
    CheckEveryShape("Level7's route guidance", true);
    // Past Museum the station read-out names the platform too, 1.3 km off.
    auto* stop = Find("StationStop")->GetComponent<game::StationStop>();
    stop->SetEnabled(false);
    stop->ShowFrom(1480.0f);
    const std::string shown = Find("NextStation")->GetComponent<engine::Text>()->GetText();
    ASSERT_EQ(shown.rfind("Central, platform 2  1", 0), 0u) << shown;
    CheckEveryShape("Level7's station read-out", true);
}

TEST_F(TouchLayout, TheCompleteCardBesideThePlatform) {
    // Level1's end station lies on the train's left, Level2's on its right: the card goes to either side.
    for (const char* level : {"Level1", "Level2"}) {
        Open(level);
        Frames(10);
        game::LevelManager::instance->OnLevelComplete();
        Frames(150);  // the card, then its stars and lines, grown in
        ASSERT_TRUE(Find("LC_PopUp")->ActiveInHierarchy());
        CheckEveryShape(std::string("the complete card of ") + level);
    }
}

}  // namespace
