// The toy-train HUD (clock, counts, pause, boost) and its panels.
#include "minigame/MiniGameFixture.h"

#include "core/Wallet.h"
#include "minigame/LevelCompleteScript.h"
#include "minigame/LevelFailScript.h"
#include "minigame/PauseScreenScript.h"
#include "platform/browser/RecordingBrowser.h"

namespace minigame_test {
namespace {

using game::InGameManager;
using game::LevelCompleteScript;

// The tests press buttons by name through OnButtonClick. The HUD comes from StartLevel, while a
// card's script is added to its panel object by the tests that need it, so a card without a script
// just shows and hides.
class HudPanelsTest : public MiniGameFixture {
protected:
    // Builds the level first, then the HUD, and runs one frame so that their start-up is done
    // before a test looks at the panels. total is the number of trains to bring in, the 4 in
    // "1/4".
    void StartLevel(int total, int level) {
        Level(total, level);
        Hud();
        Frames(1);
    }
    std::string Text(const engine::Ref<engine::Text>& t) const { return t->GetText(); }
    // Press and release each get a frame of their own, so the key is seen going down and is free
    // again for the next call.
    void PressBack() {
        engine::InputSystem::Of(engine_)->InjectKey(engine::Key::Back, true);
        Frames(1);
        engine::InputSystem::Of(engine_)->InjectKey(engine::Key::Back, false);
        Frames(1);
    }
    // Needs the HUD, so StartLevel comes first. times holds one level time per mini-level in
    // order: with 30, 40, 50 the second level is measured against 40. The list has to reach at
    // least to the level being played.
    LevelCompleteScript* CompletePanel(std::vector<float> times) {
        engine::Engine::BuildScope build(engine_);
        GameObject* panel = hud_->LevelComplete.Get();
        auto* script = panel->AddComponent<LevelCompleteScript>();
        script->Star1 = Scene().CreateObject("Star1", panel);
        script->Star2 = Scene().CreateObject("Star2", panel);
        script->Star3 = Scene().CreateObject("Star3", panel);
        script->TimerTxt = Scene().CreateObject("TimerTxt", panel)->AddComponent<engine::Text>();
        script->TrainsTxt = Scene().CreateObject("TrainsTxt", panel)->AddComponent<engine::Text>();
        script->LevelBonusTxt = Scene().CreateObject("LevelBonusTxt", panel)->AddComponent<engine::Text>();
        script->LevelTime = std::move(times);
        return script;
    }
    /// Runs `fn` inside a frame (scene loads happen at its end), then finishes it.
    void InFrame(std::function<void()> fn) {
        struct Once : engine::Component {
            std::function<void()> fn;
            void Update() override {
                // The member is emptied before the call, so the function runs once although Update
                // comes again in the second frame. The function being run is a temporary here and
                // no longer depends on the component, which a scene load may remove.
                if (fn) std::exchange(fn, nullptr)();
            }
        };
        // Callers capture locals by reference, which works because the frames run before this
        // method returns.
        Scene().CreateObject("Once")->AddComponent<Once>()->fn = std::move(fn);
        Frames(2);
    }
    std::string ActiveScene() const { return engine_.Scenes().ActiveSceneName(); }
};

TEST_F(HudPanelsTest, TheClockLeavesOutPausedTimeAndShowsTrainsAndLevel) {
    StartLevel(4, 2);
    // The level label is still blank after the first frame and fills in during the first second.
    EXPECT_EQ(Text(hud_->LevelCounterTxt), "");
    Run(1.0);
    EXPECT_EQ(Text(hud_->LevelCounterTxt), "Level - 2");
    Run(19.0);
    hud_->OnButtonClick("Pause");
    EXPECT_TRUE(hud_->Pause->ActiveSelf());
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 0.0);
    EXPECT_TRUE(InGameManager::isGamePaused);
    level_->Train_reached_count = 1;
    // Run goes on through the pause, so ten unscaled seconds pass here. The clock stays at 20 s
    // and reads 25 s after five more, where counting the pause would give 35.
    Run(10.0);
    EXPECT_EQ(Text(hud_->TrainsTxt), "1/4") << "the count follows while paused";
    EXPECT_EQ(Text(hud_->TimerTxt), "00:20");
    hud_->ResumeGame();
    Run(5.0);
    EXPECT_EQ(Text(hud_->TimerTxt), "00:25");
    EXPECT_FALSE(hud_->Pause->ActiveSelf());
    EXPECT_FALSE(InGameManager::isGamePaused);
}

TEST_F(HudPanelsTest, TheBackKeyPausesAndResumesButNotOnceTheLevelIsOver) {
    StartLevel(1, 1);
    PressBack();
    EXPECT_TRUE(hud_->Pause->ActiveSelf());
    EXPECT_FALSE(hud_->Help1->ActiveSelf()) << "level 1's hints hide during the pause";
    EXPECT_TRUE(hud_->Help3->ActiveSelf());
    PressBack();
    EXPECT_FALSE(hud_->Pause->ActiveSelf());
    EXPECT_TRUE(hud_->Help1->ActiveSelf());
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
    // The flag alone is enough to make the Back key do nothing. The Pause button does not heed it
    // and still opens the card.
    hud_->isLevelComplete = true;
    PressBack();
    EXPECT_FALSE(hud_->Pause->ActiveSelf());
    hud_->OnButtonClick("Pause");
    EXPECT_TRUE(hud_->Pause->ActiveSelf()) << "the pause button works even when the level is over";
}

TEST_F(HudPanelsTest, TheClockStopsAtACrash) {
    StartLevel(1, 4);
    Run(3.0);
    // The flag is set without any car, so the clock has to watch Traincrash itself: the first
    // three seconds count and the next four do not.
    game::AddForce::Traincrash = true;
    Run(4.0);
    EXPECT_EQ(Text(hud_->TimerTxt), "00:03");
}

TEST_F(HudPanelsTest, BoostRunsAtOneAndAHalfWhileHeldAndTheFiftyFirstPressEarnsItsAchievement) {
    StartLevel(1, 1);
    store_->SetInt("TotalScore", 5);
    // The presses cover both sides of the threshold: nothing up to 50, the achievement at 51, and
    // one more press to show it is not paid again.
    for (int press = 1; press <= 52; ++press) {
        hud_->OnButtonClick("BoostPressed");
        EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.5);
        hud_->OnButtonClick("BoostReleased");
        EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
        EXPECT_EQ(Store("ACHV_3"), press >= 51 ? 1 : 0) << press;
    }
    EXPECT_EQ(Store("BOOST_USED"), 52);
    // The starting 5 and one award of 135 make 140. A second award at press 52 would give 275.
    EXPECT_EQ(Store("TotalScore"), 140);
    game::AddForce::Traincrash = true;
    hud_->OnButtonClick("BoostPressed");
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0) << "no boost on a crashed board";
    // A name the HUD does not know is ignored and opens no card.
    hud_->OnButtonClick("Unknown");
    EXPECT_FALSE(hud_->Pause->ActiveSelf());
}

TEST_F(HudPanelsTest, BoostLetGoUnderThePauseCardKeepsTheBoardStill) {
    StartLevel(1, 2);
    hud_->OnButtonClick("BoostPressed");
    hud_->OnButtonClick("Pause");
    // Letting go normally sets the speed to 1.0. Under the pause card that would start the board
    // moving behind it, so the release is noted and the speed stays 0.
    hud_->OnButtonClick("BoostReleased");
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 0.0);
    EXPECT_TRUE(InGameManager::isGamePaused);
    EXPECT_TRUE(hud_->Pause->ActiveSelf());
    // Resume takes the speed from whether boost is still held, not from the speed before the
    // pause: that was 1.5, yet the board goes on at 1.0.
    hud_->ResumeGame();
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
    // BOOST held through the pause boosts again once the card has gone.
    hud_->OnButtonClick("BoostPressed");
    hud_->OnButtonClick("Pause");
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 0.0);
    hud_->ResumeGame();
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.5);
    // Boost is still held here, but failing the level overrides it.
    level_->CheckForLF();
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0) << "a failed board runs at normal speed";
}

TEST_F(HudPanelsTest, ResumeBringsBackOnlyTheHintPicturesThatWereUp) {
    StartLevel(1, 1);
    // With one hint hidden beforehand, a resume that switched them all on would be caught: the HUD
    // has to remember which ones the pause took down.
    hud_->HelpArrow1->SetActive(false);
    hud_->OnButtonClick("Pause");
    EXPECT_FALSE(hud_->Help1->ActiveSelf());
    hud_->ResumeGame();
    EXPECT_TRUE(hud_->Help1->ActiveSelf());
    EXPECT_FALSE(hud_->HelpArrow1->ActiveSelf());
    // The level has one train, so a count of 1 lets CheckForLC complete it. The pause that follows
    // must not bring the hints back.
    level_->Train_reached_count = 1;
    level_->CheckForLC();
    hud_->OnButtonClick("Pause");
    hud_->ResumeGame();
    EXPECT_FALSE(hud_->Help1->ActiveSelf()) << "the hints stay away once the level is over";
}

TEST_F(HudPanelsTest, MoreGamesOpensTheCrossPromotionOfTheConfiguration) {
    StartLevel(1, 2);
    // The service is fetched by its interface. The cast gives null for any other kind of browser,
    // and the assertion then ends the test before the pointer is used.
    auto* browser = dynamic_cast<engine::RecordingBrowser*>(engine_.GetServices().Get<engine::Browser>());
    ASSERT_NE(browser, nullptr);
    auto* pause = hud_->Pause->AddComponent<game::PauseScreenScript>();
    auto* fail = hud_->LevelFail->AddComponent<game::LevelFailScript>();
    EXPECT_FALSE(hud_->HasCrossPromotion());
    pause->OnButtonClick("MgBtn");
    EXPECT_TRUE(browser->Opened().empty());
    // The link is a function set after the pause and fail scripts were added, so they have to ask
    // the HUD at the click and cannot keep an earlier answer.
    hud_->crossPromoLink = [] { return std::string("https://games.example.org/next"); };
    EXPECT_TRUE(hud_->HasCrossPromotion());
    pause->OnButtonClick("MgBtn");
    fail->OnButtonClick("MgBtn");
    CompletePanel({30, 30})->OnButtonClick("MgBtn");
    // Three entries, one from each card: the click made without a link left none.
    EXPECT_EQ(browser->Opened(), std::vector<std::string>(3, "https://games.example.org/next"));
}

struct ResultBackCase {
    bool complete;
    const char* scene;
};

void PrintTo(const ResultBackCase& c, std::ostream* os) { *os << (c.complete ? "complete" : "fail"); }

class ResultBack : public HudPanelsTest, public ::testing::WithParamInterface<ResultBackCase> {};

TEST_P(ResultBack, TheBackKeyOnAResultPanelTakesItsHome) {
    StartLevel(1, 2);
    if (GetParam().complete) {
        // The script and its times must be in place before CheckForLC, which shows this panel
        // without the wait the fail panel has.
        CompletePanel({30, 30});
        level_->Train_reached_count = 1;
        level_->CheckForLC();
    } else {
        hud_->LevelFail->AddComponent<game::LevelFailScript>();
        level_->CheckForLF();
        // Between the failure and its panel the Back key neither leaves the board nor opens the
        // pause card. The panel appears within the 3.1 s run below, and from then on the key acts
        // as its Home button.
        PressBack();
        EXPECT_EQ(ActiveScene(), "Board") << "nothing before the panel shows";
        EXPECT_FALSE(hud_->Pause->ActiveSelf());
        Run(3.1);
        ASSERT_TRUE(hud_->LevelFail->ActiveSelf());
    }
    PressBack();
    EXPECT_EQ(ActiveScene(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Panels, ResultBack,
                         ::testing::Values(ResultBackCase{true, "TrainSelection"}, ResultBackCase{false, "Menu"}),
                         [](const ::testing::TestParamInfo<ResultBackCase>& i) {
                             return std::string(i.param.complete ? "Complete" : "Fail");
                         });

struct StarCase {
    float t;
    int stars;
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.t << " s"; }

// Stars is a static function of two times, so these cases need no engine, level or HUD.
class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, ThreeUnderTheLevelTimeTwoForFiveSecondsMoreThenOne) {
    EXPECT_EQ(LevelCompleteScript::Stars(GetParam().t, 30.0f), GetParam().stars);
}

// The limits belong to the lower rating: 29.9 gives three stars but 30.0 two, and 34.9 still gives
// two but 35.0 one.
INSTANTIATE_TEST_SUITE_P(AgainstThirty, Stars,
                         ::testing::Values(StarCase{29.9f, 3}, StarCase{30.0f, 2}, StarCase{34.9f, 2}, StarCase{35.0f, 1},
                                           StarCase{0.0f, 3}),
                         [](const ::testing::TestParamInfo<StarCase>& i) {
                             // A test name cannot hold a decimal point, hence tenths. Rounding is
                             // used because 29.9f times ten could land just below 299 and be cut
                             // to 298.
                             return "Tenths" + std::to_string(static_cast<int>(std::lround(i.param.t * 10.0f)));
                         });

TEST_F(HudPanelsTest, TheCompletePanelStoresStarsScoreProgressAndPaysTheBonusAtOnce) {
    StartLevel(4, 2);
    LevelCompleteScript* panel = CompletePanel({30.0f, 40.0f, 50.0f, 60.0f, 70.0f});
    store_->SetInt("LevelsUnlocked", 2);
    store_->SetInt("TotalScore", 60);
    // The wallet is reached through static calls, so it may already hold coins. The checks compare
    // with this balance instead of assuming zero.
    const int coins = game::Wallet::Coins();
    hud_->timecount = 42.5f;  // 2.5 s over the level's 40: two stars
    level_->Train_reached_count = 4;
    level_->CheckForLC();
    Frames(1);
    EXPECT_EQ(Store("LevelStars2"), 2);
    EXPECT_TRUE(panel->Star1->ActiveSelf());
    EXPECT_TRUE(panel->Star2->ActiveSelf());
    EXPECT_FALSE(panel->Star3->ActiveSelf());
    // The fraction is cut off, not rounded up. Starting at 42.5 also leaves half a second of room,
    // so the frame run above cannot push the display to 00:43.
    EXPECT_EQ(Text(panel->TimerTxt), "00:42");
    EXPECT_EQ(Text(panel->TrainsTxt), "4");
    EXPECT_EQ(Text(panel->LevelBonusTxt), "140");
    // 60 before and the bonus of 140 make 200. The same 140 goes to the coins.
    EXPECT_EQ(Store("TotalScore"), 200);
    EXPECT_EQ(game::Wallet::Coins(), coins + 140);
    EXPECT_EQ(Store("TotalCoins"), coins + 140) << "the bonus is stored at once";
    // Level 2 was the highest one unlocked, so completing it opens level 3.
    EXPECT_EQ(Store("LevelsUnlocked"), 3);
    EXPECT_EQ(ads_->prepared, 2) << "the level's start and the panel each fetch an ad";
}

TEST_F(HudPanelsTest, ASlowerRepeatKeepsTheBestStarsAndShowsItsOwn) {
    store_->SetInt("LevelStars2", 2);
    store_->SetInt("LevelsUnlocked", 5);
    StartLevel(1, 2);
    LevelCompleteScript* panel = CompletePanel({30.0f, 40.0f});
    // Ten seconds over the level's 40 is past the five that still earn two stars, so this run is
    // worth one.
    hud_->timecount = 50.0f;
    level_->Train_reached_count = 1;
    level_->CheckForLC();
    Frames(1);
    EXPECT_EQ(Store("LevelStars2"), 2) << "the best is kept";
    EXPECT_TRUE(panel->Star1->ActiveSelf());
    EXPECT_FALSE(panel->Star2->ActiveSelf()) << "the panel shows this run's one star";
    EXPECT_EQ(Store("LevelsUnlocked"), 5) << "replaying an earlier level does not raise the progress";
}

TEST_F(HudPanelsTest, AFasterRepeatRaisesTheStars) {
    store_->SetInt("LevelStars2", 1);
    StartLevel(1, 2);
    CompletePanel({30.0f, 40.0f});
    // Under the level's 40, so three stars replace the stored one.
    hud_->timecount = 20.0f;
    level_->Train_reached_count = 1;
    level_->CheckForLC();
    Frames(1);
    EXPECT_EQ(Store("LevelStars2"), 3);
}

struct NextCase {
    int level;
    int totalOpen;
    int minigame;
    int totalOpenAfter;
    const char* scene;
};

void PrintTo(const NextCase& c, std::ostream* os) {
    *os << "mini-level " << c.level << " of " << c.totalOpen << " open, game " << c.minigame;
}

class NextButton : public HudPanelsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, LoadsTheFollowingMiniLevelAndOpensIt) {
    const NextCase& c = GetParam();
    store_->SetInt("TotalOpen", c.totalOpen);
    StartLevel(1, c.level);
    LevelCompleteScript* panel = CompletePanel({30, 30, 30, 30, 30});
    // The click goes through InFrame because the scene it asks for is loaded at the end of a
    // frame. Checked straight after a bare click, the old scene would still be active.
    InFrame([&] { panel->OnButtonClick("Next"); });
    EXPECT_EQ(Store("minigame"), c.minigame);
    EXPECT_EQ(Store("TotalOpen"), c.totalOpenAfter);
    EXPECT_EQ(ActiveScene(), c.scene);
}

// TotalOpen runs one behind the level opened: going from 3 to 4 raises it from 2 to 3. A higher
// value is kept, as the 4 in the second case. After level 5 the choice wraps to 1 and TotalOpen
// stays at 4.
INSTANTIATE_TEST_SUITE_P(Levels, NextButton,
                         ::testing::Values(NextCase{3, 2, 4, 3, "Level4_PaperTrain"},
                                           NextCase{3, 4, 4, 4, "Level4_PaperTrain"},
                                           NextCase{1, 0, 2, 1, "Level2_PaperTrain"},
                                           NextCase{5, 4, 1, 4, "Level1_PaperTrain"}),
                         [](const ::testing::TestParamInfo<NextCase>& i) {
                             // Level 3 appears twice, so the name needs TotalOpen as well to stay
                             // unique.
                             return "FromLevel" + std::to_string(i.param.level) + "WithTotalOpen" +
                                    std::to_string(i.param.totalOpen);
                         });

/// A store whose "minigame" value reads back damaged.
class DamagedStore : public engine::MemoryStore {
public:
    // Reading is the one thing changed, and for one key. Writes still go through, so Next stores
    // its level normally but gets 977 back.
    std::int32_t GetInt(const std::string& key) const override {
        return key == "minigame" ? 977 : engine::MemoryStore::GetInt(key);
    }
};

TEST(MiniLevelScene, AStoredValueOutsideOneToFiveLoadsTheFirstMiniLevel) {
    EXPECT_EQ(LevelCompleteScript::MiniLevelScene(3), "Level3_PaperTrain");
    EXPECT_EQ(LevelCompleteScript::MiniLevelScene(5), "Level5_PaperTrain");
    // The values lie on both sides of the range, with its direct neighbours 0 and 6 among them.
    for (int bad : {0, 6, -2, 977}) EXPECT_EQ(LevelCompleteScript::MiniLevelScene(bad), "Level1_PaperTrain") << bad;
}

TEST_F(HudPanelsTest, NextWithADamagedStoreLoadsTheFirstMiniLevel) {
    store_ = std::make_shared<DamagedStore>();
    // The fixture's pointer and the registered service are replaced together, before StartLevel,
    // so the level, the HUD and the checks all work on the same store.
    engine_.GetServices().Set<engine::KeyValueStore>(store_);
    StartLevel(1, 2);
    LevelCompleteScript* panel = CompletePanel({30, 30});
    InFrame([&] { panel->OnButtonClick("Next"); });
    // From level 2 the next scene would be Level3_PaperTrain. Getting the first one shows that the
    // scene is chosen from the value read back and not from the level number.
    EXPECT_EQ(ActiveScene(), "Level1_PaperTrain");
}

TEST_F(HudPanelsTest, HomeFromTheCompletePanelStoresTheFollowingLevelAndOpensTheGarage) {
    StartLevel(1, 5);
    LevelCompleteScript* panel = CompletePanel({30, 30, 30, 30, 30});
    // The cross-promotion button leaves the board loaded. It is tried first because Home replaces
    // the scene.
    InFrame([&] { panel->OnButtonClick("MgBtn"); });
    EXPECT_EQ(ActiveScene(), "Board");
    InFrame([&] { panel->OnButtonClick("Home"); });
    // The level after 5 is 1, the same wrap as with Next.
    EXPECT_EQ(Store("minigame"), 1);
    EXPECT_EQ(ActiveScene(), "TrainSelection");
}

TEST_F(HudPanelsTest, TheFailPanelScoresTheArrivedTrainsAndRetriesOrGoesHome) {
    StartLevel(3, 2);
    auto* fail = hud_->LevelFail->AddComponent<game::LevelFailScript>();
    store_->SetInt("TotalScore", 7);
    level_->Train_reached_count = 2;
    engine_.Clock().SetTimeScale(1.5);
    // Showing the panel does its work at once, without a frame: two arrived trains add 20 to the
    // 7, and the boosted speed goes back to 1.0.
    hud_->LevelFail->SetActive(true);
    EXPECT_EQ(Store("TotalScore"), 27);
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 1.0);
    hud_->LevelFail->SetActive(false);
    // Showing the panel again must not add the 20 a second time, which would give 47.
    hud_->LevelFail->SetActive(true);
    EXPECT_EQ(Store("TotalScore"), 27) << "it acts once";
    InFrame([&] { fail->OnButtonClick("Retry"); });
    EXPECT_EQ(ActiveScene(), "Board");
    // The scene has the same name before and after, so the name cannot prove a reload. The fresh
    // scene is empty, while the played one held the level and its HUD.
    EXPECT_EQ(engine_.Scenes().ActiveScene()->ObjectCount(), 0u) << "the level was loaded again";
}

enum class Card { Pause, Fail, Complete };

struct LeaveCase {
    Card card;
    const char* button;
    const char* scene;  ///< after the button ("Board" = the level again or still)
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << (c.card == Card::Pause ? "pause" : c.card == Card::Fail ? "fail" : "complete") << " card's " << c.button;
}

class LeaveButtons : public HudPanelsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveButtons, LeaveAtNormalSpeedUnpaused) {
    StartLevel(1, 1);
    // The three scripts are reached through one callable, so the steps below are the same for each
    // card.
    std::function<void(const std::string&)> click;
    if (GetParam().card == Card::Pause) {
        auto* pause = hud_->Pause->AddComponent<game::PauseScreenScript>();
        click = [pause](const std::string& b) { pause->OnButtonClick(b); };
    } else if (GetParam().card == Card::Fail) {
        auto* fail = hud_->LevelFail->AddComponent<game::LevelFailScript>();
        click = [fail](const std::string& b) { fail->OnButtonClick(b); };
    } else {
        LevelCompleteScript* complete = CompletePanel({30, 30});
        click = [complete](const std::string& b) { complete->OnButtonClick(b); };
    }
    // The pause card was opened before the result card came (or is up now).
    hud_->OnButtonClick("Pause");
    InFrame([&] { click(GetParam().button); });
    EXPECT_EQ(ActiveScene(), GetParam().scene);
    // Opening the link is not leaving: the card stays up and the board must remain paused behind
    // it.
    const bool stays = std::string(GetParam().button) == "MgBtn";
    // The flag is static and the clock belongs to the engine, so both outlive the scene. A button
    // that left them alone would start the next scene frozen.
    EXPECT_EQ(InGameManager::isGamePaused, stays);
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), stays ? 0.0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveButtons,
                         ::testing::Values(LeaveCase{Card::Pause, "Resume", "Board"}, LeaveCase{Card::Pause, "Retry", "Board"},
                                           LeaveCase{Card::Pause, "Home", "Menu"}, LeaveCase{Card::Pause, "MgBtn", "Board"},
                                           LeaveCase{Card::Fail, "Retry", "Board"}, LeaveCase{Card::Fail, "Home", "Menu"},
                                           LeaveCase{Card::Complete, "Next", "Level2_PaperTrain"},
                                           LeaveCase{Card::Complete, "Home", "TrainSelection"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) {
                             const char* card = i.param.card == Card::Pause ? "Pause" : i.param.card == Card::Fail ? "Fail" : "Complete";
                             return std::string(card) + i.param.button;
                         });

}  // namespace
}  // namespace minigame_test
