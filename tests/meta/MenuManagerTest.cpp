/*
 * Presses the main menu's buttons by name and checks the scenes, panels, links and quit request
 * that result. The fixture builds a MenuManager with four hidden panels, and the tests send it
 * names through OnClick() or press the back key. Panels react within the call, while a scene
 * change needs one more frame to show. The recording browser and the quit request stand in for the
 * outside world, so links and quitting can be checked without leaving the run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "meta/MenuManager.h"
#include "meta/MenuTestFixture.h"
#include "platform/core/Log.h"

using engine::GameObject;
using game::GameEnums;
using game::MenuManager;

namespace {

class MenuManagerTest : public MenuTestFixture {
protected:
    MenuManagerTest() {
        engine::Engine::BuildScope build(engine_);
        settings_ = GetScene().CreateObject("Settings");
        // Every panel starts hidden, so one found active later was opened by the test or by the
        // menu.
        settings_->SetActive(false);
        promo_ = GetScene().CreateObject("CrossPromo");
        promo_->SetActive(false);
        reward_ = GetScene().CreateObject("DailyReward");
        reward_->SetActive(false);
        quitPopUp_ = GetScene().CreateObject("QuitPopUp");
        quitPopUp_->SetActive(false);
        menu_ = GetScene().CreateObject("MenuManager")->AddComponent<MenuManager>();
        menu_->Settings = settings_;
        menu_->CrossPromo = promo_;
        menu_->DailyReward = reward_;
        menu_->QuitPopUp = quitPopUp_;
        menu_->storePageUrl = "https://store.example/trainsim";
        // The link is fetched through a callback that reads `promoLink_` when it is called, so a
        // test can change the link after the menu is built.
        menu_->crossPromoLink = [this] { return promoLink_; };
    }

    GameObject* settings_ = nullptr;
    GameObject* promo_ = nullptr;
    GameObject* reward_ = nullptr;
    GameObject* quitPopUp_ = nullptr;
    MenuManager* menu_ = nullptr;
    std::string promoLink_ = "https://promo.example/other-game";
};

TEST_F(MenuManagerTest, TheScreenNeverSleepsOnceTheMenuExists) {
    EXPECT_EQ(screen_->sleepTimeout, engine::Screen::kNeverSleep);
}

// The two scene columns differ on purpose. "Play" passes through Loading and leaves its real goal
// in the global, while the other two buttons go straight to their scene and leave the global at
// "Menu".
struct SceneButtonCase {
    const char* button;
    const char* sceneAfter;      ///< the scene loaded at the end of the frame
    const char* sceneToBeLoaded;  ///< GameEnums::sSceneToBeLoaded afterwards
    int fbTrainShareBtn;         ///< stored "FbTrainShareBtn" afterwards
};

void PrintTo(const SceneButtonCase& c, std::ostream* os) { *os << c.button; }

class MenuSceneButtons : public MenuManagerTest, public ::testing::WithParamInterface<SceneButtonCase> {};

TEST_P(MenuSceneButtons, LeadWhereTheTableSays) {
    const SceneButtonCase c = GetParam();
    menu_->OnClick(c.button);
    Frames(1);
    EXPECT_EQ(SceneName(), c.sceneAfter);
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, c.sceneToBeLoaded);
    EXPECT_EQ(store_->GetInt("FbTrainShareBtn"), c.fbTrainShareBtn);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuSceneButtons,
                         ::testing::Values(SceneButtonCase{"Play", "Loading", "TrainSelection", 0},
                                           SceneButtonCase{"MiniGame", "Level1_PaperTrain", "Menu", 0},
                                           SceneButtonCase{"FbShareTrain", "TrainSelection", "Menu", 1}));

// A stored 3 opens its own level. Beyond that, 4 and 9 fall back to the first one, as does a value
// that was never stored.
struct ToyTrainsCase {
    int stored;  ///< "minigame"; 0: never stored
    const char* scene;
};

void PrintTo(const ToyTrainsCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class ToyTrainsButton : public MenuManagerTest, public ::testing::WithParamInterface<ToyTrainsCase> {};

TEST_P(ToyTrainsButton, OpensTheStoredMiniLevel) {
    // For 0 nothing is written, so that case covers a missing key and not a stored zero.
    if (GetParam().stored != 0) store_->SetInt("minigame", GetParam().stored);
    menu_->OnClick("MiniGame");
    Frames(1);
    EXPECT_EQ(SceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Stored, ToyTrainsButton,
                         ::testing::Values(ToyTrainsCase{0, "Level1_PaperTrain"}, ToyTrainsCase{3, "Level3_PaperTrain"},
                                           ToyTrainsCase{4, "Level1_PaperTrain"}, ToyTrainsCase{9, "Level1_PaperTrain"}),
                         [](const ::testing::TestParamInfo<ToyTrainsCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, hence "NoneStored" and "Stored3".
                             return i.param.stored == 0 ? std::string("NoneStored")
                                                        : "Stored" + std::to_string(i.param.stored);
                         });

TEST_F(MenuManagerTest, PanelsOpenAndCloseByTheirButtons) {
    struct Step {
        const char* button;
        GameObject* panel;
        bool activeAfter;
    };
    // Each closing step follows the opening step of the same panel, so a hidden panel at the end
    // proves that the click closed it.
    for (const Step& s : {Step{"Settings", settings_, true}, Step{"CloseSettings", settings_, false},
                          Step{"DailyRewardBtn", reward_, true}, Step{"CloseReward", reward_, false}}) {
        menu_->OnClick(s.button);
        EXPECT_EQ(s.panel->ActiveSelf(), s.activeAfter) << s.button;
    }
    // The promo panel has no opening button among these names, so the test shows it by hand.
    promo_->SetActive(true);
    menu_->OnClick("ClosePromo");
    EXPECT_FALSE(promo_->ActiveSelf());
    // A scene change would show only after a frame, so the check on the scene needs this one.
    Frames(1);
    EXPECT_EQ(SceneName(), "Test") << "no panel button changes the scene";
    EXPECT_TRUE(browser_->Opened().empty());
}

TEST_F(MenuManagerTest, LinksOpenInTheBrowserAndOnlyHttpOnes) {
    promo_->SetActive(true);
    menu_->OnClick("ClickPromo");
    EXPECT_FALSE(promo_->ActiveSelf());
    menu_->OnClick("LikeUs");
    ASSERT_EQ(browser_->Opened().size(), 2u);
    EXPECT_EQ(browser_->Opened()[0], "https://promo.example/other-game");
    EXPECT_EQ(browser_->Opened()[1], "https://store.example/trainsim");

    // Capturing begins after the two good links, so the one counted message belongs to the refused
    // link.
    engine::LogCapture log;
    promoLink_ = "intent://evil#Intent;end";
    promo_->SetActive(true);
    menu_->OnClick("ClickPromo");
    // The panel closes whether or not the link is accepted. The opened list stays at 2, and the
    // link lands in the refused list instead.
    EXPECT_FALSE(promo_->ActiveSelf());
    EXPECT_EQ(browser_->Opened().size(), 2u);
    EXPECT_EQ(browser_->Refused().size(), 1u);
    EXPECT_EQ(log.Count("refused"), 1);
}

TEST_F(MenuManagerTest, UnknownNamesDoNothing) {
    // Names must match exactly: case, a trailing space or a missing letter is enough to make a
    // press do nothing.
    for (const char* name : {"", "play", "PLAY", "Play ", "Setting", "Quit", "Level1"}) menu_->OnClick(name);
    Frames(1);
    EXPECT_EQ(SceneName(), "Test");
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Menu");
    for (GameObject* panel : {settings_, promo_, reward_, quitPopUp_}) EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(browser_->Opened().empty());
    EXPECT_FALSE(quit_->Requested());
}

TEST_F(MenuManagerTest, BackKeyClosesThePanelOnTopThenAsksToQuit) {
    settings_->SetActive(true);
    reward_->SetActive(true);
    // One press closes one panel, with the settings ahead of the daily reward when both are open.
    // Only when neither is left does back bring up the quit question.
    PressBack();
    EXPECT_FALSE(settings_->ActiveSelf());
    EXPECT_TRUE(reward_->ActiveSelf());
    PressBack();
    EXPECT_FALSE(reward_->ActiveSelf());
    EXPECT_FALSE(quitPopUp_->ActiveSelf());
    PressBack();
    EXPECT_TRUE(quitPopUp_->ActiveSelf()) << "Quit the game?";
    PressBack();
    EXPECT_FALSE(quitPopUp_->ActiveSelf()) << "back again answers no";
    EXPECT_FALSE(quit_->Requested());
    // The question is closed by now, so back opens it again to try the "no" button, and once more
    // below for "yes". Only "yes" raises the quit request.
    PressBack();
    menu_->OnClick("QuitNo");
    EXPECT_FALSE(quitPopUp_->ActiveSelf());
    EXPECT_FALSE(quit_->Requested());
    PressBack();
    menu_->OnClick("QuitYes");
    EXPECT_TRUE(quit_->Requested());
    EXPECT_EQ(SceneName(), "Test");
}

}  // namespace
