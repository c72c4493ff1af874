// The toy-train level's flow: releases, completion, failure and its counters.
#include "minigame/MiniGameFixture.h"

#include "minigame/AI_Spawn.h"

namespace minigame_test {
namespace {

using game::AI_Spawn;
using game::LevelManagerPaperTrain;

// Runs the toy-train level frame by frame in simulated time and checks what it leaves behind. A
// test builds a level with a number of trains and, where it matters, a level number, then adds
// spawn points or a HUD. It moves on with Frames or Run, or calls the level's methods directly to
// skip the driving. Results are read from the level's counters, the HUD panels, the stored keys,
// the analytics events and the ads shown. The crash count is static, so it carries over from one
// level object to the next within a test.
class LevelFlowTest : public MiniGameFixture {
protected:
    // An interval of 0 switches that kind of train off, so SpawnPoint(at, 0, 5) releases large
    // trains alone and SpawnPoint(at, 4) small ones alone.
    AI_Spawn* SpawnPoint(Vec3 at, int smallEvery, int largeEvery = 0) {
        engine::Engine::BuildScope build(engine_);
        GameObject* g = Scene().CreateObject("Spawn");
        g->GetTransform().SetPosition(at);
        auto* s = g->AddComponent<AI_Spawn>();
        s->is_smallTrain = smallEvery > 0;
        s->small_train_time = smallEvery;
        s->small_Train = "Train2";
        s->is_largeTrain = largeEvery > 0;
        s->large_train_time = largeEvery;
        s->large_Train = "Train3";
        return s;
    }
    // Counts DetectChild components in the scene, taking one per train. The const_cast is there
    // because Scene() is used as non-const from a const method.
    int Trains() const {
        std::vector<game::DetectChild*> engines;
        const_cast<LevelFlowTest*>(this)->Scene().CollectObjectsOfType(engines);
        return static_cast<int>(engines.size());
    }
    /// Game seconds since the start, to the frame.
    double Now() const { return engine_.Clock().Time(); }
};

TEST_F(LevelFlowTest, OneSpawnPointReleasesAtOneElevenAndTwentyOneSecondsThenStops) {
    Level(3);
    AI_Spawn* spawn = SpawnPoint(Vec3(0.0f), 10);
    std::vector<double> releases;
    int seen = 0;
    // 2400 frames at 60 a second cover 40 s, long enough to pass the refused attempt at 31 s.
    for (int i = 0; i < 60 * 40; ++i) {
        Frames(1);
        // Stepping a single frame between counts dates a release to within a frame. Two trains
        // released in the same frame would give one entry here.
        if (Trains() > seen) releases.push_back(Now());
        seen = Trains();
    }
    ASSERT_EQ(releases.size(), 3u);
    // The first release comes after 1 s and the next ones at 10 s intervals; 0.02 allows slightly
    // more than one frame of 1/60 s.
    EXPECT_NEAR(releases[0], 1.0, 0.02);
    EXPECT_NEAR(releases[1], 11.0, 0.02);
    EXPECT_NEAR(releases[2], 21.0, 0.02);
    EXPECT_EQ(level_->train_count, 4) << "the attempt at 31 s counts and releases nothing";
    EXPECT_FALSE(spawn->IsInvoking("GenerateSmallTrain"));
}

TEST_F(LevelFlowTest, SpawnPointsAndKindsShareTheLevelsCount) {
    Level(3);
    SpawnPoint(Vec3(0.0f), 4);
    SpawnPoint(Vec3(20.0f, 0.0f, 0.0f), 0, 5);
    SpawnPoint(Vec3(40.0f, 0.0f, 0.0f), 3);
    Run(30.0);
    // The limit of 3 belongs to the level, not to a spawn point or kind. Three releases plus one
    // refusal for each of three schedules make the 6 below.
    EXPECT_EQ(Trains(), 3);
    EXPECT_EQ(level_->train_count, 6) << "each of the three schedules ends at its first refused attempt";
}

TEST_F(LevelFlowTest, NoTrainComesOnceTheLevelHasFailed) {
    Level(5);
    AI_Spawn* spawn = SpawnPoint(Vec3(0.0f), 4);
    // 1.5 s falls between the first release at 1 s and the next one due at 5 s, so exactly one
    // train is out when the level fails.
    Run(1.5);
    ASSERT_EQ(Trains(), 1);
    level_->CheckForLF();
    Run(10.0);
    EXPECT_EQ(Trains(), 1);
    // A failed level differs from a full one: a full level still counts the refused attempt, while
    // here the count stays at 1.
    EXPECT_EQ(level_->train_count, 1) << "no attempt is counted";
    EXPECT_FALSE(spawn->IsInvoking("GenerateSmallTrain"));
}

TEST_F(LevelFlowTest, TheLastArrivalCompletesTheLevelOnceWithItsEventPanelSoundAndAd) {
    Level(3, 3);
    Hud();
    Frames(1);
    // The arrival count is set by hand, so no train has to make the journey; CheckForLC compares
    // it with the level's three trains.
    level_->Train_reached_count = 2;
    level_->CheckForLC();
    EXPECT_FALSE(hud_->isLevelComplete) << "two of three is not complete";
    // The key being absent, not just zero, shows that an early check writes nothing to the store.
    EXPECT_FALSE(store_->HasKey("minigameCount"));
    level_->Train_reached_count = 3;
    level_->CheckForLC();
    EXPECT_TRUE(hud_->isLevelComplete);
    EXPECT_TRUE(hud_->LevelComplete->ActiveSelf());
    EXPECT_EQ(Store("minigameCount"), 1);
    EXPECT_TRUE(store_->HasKey("RATE_ME"));
    EXPECT_EQ(analytics_->Count("2dlevel3"), 1);
    ASSERT_EQ(analytics_->Events().size(), 1u);
    EXPECT_EQ(analytics_->Events()[0].level, 3);
    EXPECT_EQ(levelSound_->Source()->Clip(), completeClip_);
    EXPECT_FALSE(hud_->Help3->ActiveSelf());
    EXPECT_FALSE(hud_->HelpArrow->ActiveSelf());
    EXPECT_TRUE(hud_->Help1->ActiveSelf()) << "level 3 hides only its own hints";
    // 2.9 s and then 0.2 s more bracket the ad's delay of 3 s after completion.
    Run(2.9);
    EXPECT_EQ(ads_->shown, 0);
    Run(0.2);
    EXPECT_EQ(ads_->shown, 1);
}

TEST_F(LevelFlowTest, ACrashFailsTheLevelThreeSecondsLaterWithTheAdOneSecondAfter) {
    Level(3, 1);
    Hud();
    Frames(1);
    level_->CheckForLF();
    EXPECT_EQ(Store("minigameCount"), 1) << "counted at once";
    EXPECT_FALSE(hud_->Help1->ActiveSelf());
    EXPECT_FALSE(hud_->HelpArrow1->ActiveSelf());
    // This second call falls inside the three-second wait, when the failure is already counted but
    // its panel is not up yet.
    level_->CheckForLF();
    EXPECT_EQ(Store("minigameCount"), 1) << "a second crash changes nothing";
    Run(2.9);
    EXPECT_FALSE(hud_->LevelFail->ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(hud_->LevelFail->ActiveSelf());
    EXPECT_EQ(levelSound_->Source()->Clip(), failClip_);
    EXPECT_EQ(ads_->shown, 0);
    // The total is now 4.1 s after the crash: panel at 3 s, ad at 4 s.
    Run(1.0);
    EXPECT_EQ(ads_->shown, 1);
    EXPECT_EQ(LevelManagerPaperTrain::crashCount, 1);
}

TEST_F(LevelFlowTest, ACompletionAfterAFailureCountsAndPaysNothing) {
    Level(1);
    Hud();
    Frames(1);
    level_->CheckForLF();
    // The single train has arrived, so the completion condition is met and the earlier failure
    // alone holds it back.
    level_->Train_reached_count = 1;
    level_->CheckForLC();
    EXPECT_FALSE(hud_->isLevelComplete);
    EXPECT_FALSE(hud_->LevelComplete->ActiveSelf());
    EXPECT_EQ(Store("minigameCount"), 1) << "counted once, for the failure";
    EXPECT_EQ(analytics_->Count("2dlevel1"), 0);
    Run(3.1);
    EXPECT_TRUE(hud_->LevelFail->ActiveSelf());
}

TEST_F(LevelFlowTest, ThePanelAndAdWaitWhileTheGameIsPaused) {
    Level(3);
    Frames(1);
    level_->CheckForLF();
    engine_.Clock().SetTimeScale(0.0);
    Run(10.0);
    // crashCount goes up when the delayed failure step runs, so it stands for the panel in this
    // test, which builds no HUD. Still 0 after the paused run, it shows that the delay counts
    // scaled time.
    EXPECT_EQ(LevelManagerPaperTrain::crashCount, 0);
    engine_.Clock().SetTimeScale(1.0);
    Run(3.1);
    EXPECT_EQ(LevelManagerPaperTrain::crashCount, 1);
}

TEST_F(LevelFlowTest, TheFifthFailureOfTheRunEarnsItsAchievementOnce) {
    store_->SetInt("TotalScore", 10);
    for (int failure = 1; failure <= 6; ++failure) {
        // A new level object per failure proves that the count is kept outside the level. Delay()
        // is called directly, which skips the three-second wait.
        LevelManagerPaperTrain* level = Level(3);
        Frames(1);
        level->Delay();
        EXPECT_EQ(Store("ACHV_2"), failure >= 5 ? 1 : 0) << failure;
        // The fifth failure adds 125 to the starting 10, giving 135; the sixth leaves it at 135.
        EXPECT_EQ(Store("TotalScore"), failure >= 5 ? 135 : 10) << failure;
    }
    EXPECT_EQ(LevelManagerPaperTrain::crashCount, 6);
}

// One row of the level 20 crash table. With hadKey false the store starts without the key and
// crashesBefore is not written; achievement is 0 or 1 and also decides the expected score.
struct CountedLevelCase {
    int level;
    bool hadKey;
    int crashesBefore;
    int crashesAfter;
    int achievement;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CountedLevelCase.
void PrintTo(const CountedLevelCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.hadKey ? " after " + std::to_string(c.crashesBefore) + " crashes" : std::string(" first time"));
}

class CountedLevel : public LevelFlowTest, public ::testing::WithParamInterface<CountedLevelCase> {};

TEST_P(CountedLevel, FailuresOfLevelTwentyAreCountedAndTheTenthEarnsAnAchievement) {
    const CountedLevelCase& c = GetParam();
    if (c.hadKey) store_->SetInt("CRASH_LEVEL20", c.crashesBefore);
    LevelManagerPaperTrain* level = Level(3, c.level);
    Frames(1);
    level->Delay();
    // A failure on another level must not create the key, but a key that was already there stays.
    EXPECT_EQ(store_->HasKey("CRASH_LEVEL20"), c.hadKey || c.level == 20);
    EXPECT_EQ(Store("CRASH_LEVEL20"), c.crashesAfter);
    EXPECT_EQ(Store("ACHV_8"), c.achievement);
    // Going from 9 to 10 crashes pays 200. Going from 10 to 11 pays nothing even though ACHV_8 was
    // never stored, so the reward hangs on reaching ten exactly.
    EXPECT_EQ(Store("TotalScore"), c.achievement * 200);
}

INSTANTIATE_TEST_SUITE_P(Levels, CountedLevel,
                         ::testing::Values(CountedLevelCase{20, false, 0, 1, 0}, CountedLevelCase{20, true, 8, 9, 0},
                                           CountedLevelCase{20, true, 9, 10, 1}, CountedLevelCase{20, true, 10, 11, 0},
                                           CountedLevelCase{3, true, 9, 9, 0}),
                         [](const ::testing::TestParamInfo<CountedLevelCase>& i) {
                             // Test names must be unique and made of letters and digits, hence
                             // forms such as Level20After8 and Level20AfterNone.
                             return "Level" + std::to_string(i.param.level) + "After" +
                                    (i.param.hadKey ? std::to_string(i.param.crashesBefore) : std::string("None"));
                         });

TEST_F(LevelFlowTest, ChangeSpeedDoublesTheTimeScaleEachTime) {
    LevelManagerPaperTrain* level = Level(1);
    Frames(1);
    level->ChangeSpeed();
    level->ChangeSpeed();
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 4.0);
    // The same method reached by its name has the same effect, taking the scale from 4 to 8.
    EXPECT_EQ(level->GetGameObject().SendMessage("ChangeSpeed"), 1);
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 8.0);
}

}  // namespace
}  // namespace minigame_test
