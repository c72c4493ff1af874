// The level clock (read-out, time-out, pause), completion and failure (coins,
// pop-ups, read-outs, the ad 2 s later) and the engine-sound bands.

#include <gtest/gtest.h>

#include "level/AITrainMovement.h"
#include "level/CollisionItemCar.h"
#include "level/LevelRulesFixture.h"

namespace level_test {
namespace {

using game::GameEnums;

// Checks a level's rules from the outside: a test builds the level with StartLevel, which already
// runs two frames, then advances time, calls the ending or button methods, and reads the widgets,
// the coin total, the store and the counting ads service. Level time moves with the frames the
// test runs. EngineSoundTest builds on the same fixture and sets wheel speeds to see which clip
// the engine source changes to.
class LevelManagerTest : public LevelRulesFixture {
protected:
    std::string TimeText() const { return level_.controls->Time_text->GetText(); }
    /// Runs frames until the failed pop-up opens (at most `seconds`); returns the time read-out just before.
    std::string RunUntilFailed(double seconds) {
        // The text is saved before each frame, so the result is what was shown just ahead of the
        // frame that opened the pop-up. If none opens, the loop ends at the frame limit.
        std::string last;
        for (int i = 0, n = static_cast<int>(seconds * 60.0); i < n && !level_.controls->LF_PopUp->ActiveSelf(); ++i) {
            last = TimeText();
            Frames(1);
        }
        return last;
    }
};

// The runs add up to 141 s, which leaves 9 of the 150. The two frames of StartLevel put each check
// slightly past a whole second rather than on its edge.
TEST_F(LevelManagerTest, ClockShowsTheLevelTimeAtOnceAndCountsDown) {
    Level& l = StartLevel(150);
    EXPECT_EQ(TimeText(), "Time 02:30");
    EXPECT_EQ(l.manager->RemainingTime(), 150);
    Run(1.0);
    EXPECT_EQ(TimeText(), "Time 02:29");
    Run(60.0);
    EXPECT_EQ(TimeText(), "Time 01:29");
    Run(80.0);
    EXPECT_EQ(TimeText(), "Time 00:09");

    // Within the second, words written over the read-out give way to the clock's at the next frame.
    l.controls->Time_text->SetText("Time 99:99");
    Frames(1);
    EXPECT_EQ(TimeText(), "Time 00:09");
}

TEST_F(LevelManagerTest, TimeOutFailsTheLevelInTheFrameAfterZeroIsShown) {
    Level& l = StartLevel(5);
    const std::int32_t coins = Wallet().totalCoins;
    EXPECT_EQ(TimeText(), "Time 00:05");
    EXPECT_EQ(RunUntilFailed(10.0), "Time 00:00");
    EXPECT_TRUE(Wallet().isGameOver);
    // The window is 0.1 s wide, six frames, which leaves room for start-up and for the frame in
    // which zero is shown.
    EXPECT_GE(engine_.Clock().Time(), 5.0);
    EXPECT_LT(engine_.Clock().Time(), 5.1);
    EXPECT_EQ(l.controls->LF_Score->GetText(), "0");
    EXPECT_EQ(l.controls->LF_TotalScore->GetText(), std::to_string(coins));
    EXPECT_EQ(Wallet().totalCoins, coins);
    EXPECT_EQ(TimeText(), "Time 00:00");  // the clock stops with the level

    // Only the first ending acts: a later fail report opens nothing new.
    l.controls->LF_PopUp->SetActive(false);
    Run(2.0);
    EXPECT_FALSE(l.controls->LF_PopUp->ActiveSelf());
}

TEST_F(LevelManagerTest, TheFailedPopUpSaysWhy) {
    Level& l = StartLevel(150);
    engine::GameObject* train = Scene().CreateObject("Freight");
    train->AddComponent<game::AITrainMovement>();
    // The coach carries no AITrainMovement itself; only its parent does, so the reason has to be
    // found by way of the parent. The last two obstacles are given no component and differ only by
    // name.
    engine::GameObject* coach = Scene().CreateObject("CoachCollider", train);
    engine::GameObject* car = Scene().CreateObject("AlarmCar1");
    car->AddComponent<game::CollisionItemCar>();
    const struct {
        engine::GameObject* obstacle;
        const char* reason;
    } cases[] = {
        {coach, game::LevelManager::kCrossingTrainReason},
        {car, game::LevelManager::kCarReason},
        {Scene().CreateObject("Sidings_BufferStop"), game::LevelManager::kBufferStopReason},
        {Scene().CreateObject("Obstacle1"), game::LevelManager::kObstacleReason},
    };
    for (const auto& c : cases) EXPECT_EQ(game::LevelManager::FailReasonFor(*c.obstacle), c.reason) << c.obstacle->Name();
    l.manager->failReason = game::LevelManager::FailReasonFor(*coach);
    l.manager->OnLevelFail();
    ASSERT_NE(l.controls->LF_Reason, nullptr);
    EXPECT_EQ(l.controls->LF_Reason->GetText(), game::LevelManager::kCrossingTrainReason);
}

TEST_F(LevelManagerTest, PausedClockKeepsItsValueAndContinuesAfterResume) {
    Level& l = StartLevel(150);
    // The odd half second keeps the checks away from a change of the read-out: about 10.5 s gone
    // shows 02:20, and even with the 0.2 s allowed for the pause to settle, one more second after
    // the resume gives 02:19.
    Run(10.5);
    EXPECT_EQ(TimeText(), "Time 02:20");
    l.controls->OnClick("PauseBtn");
    Run(0.2);
    ASSERT_EQ(engine_.Clock().TimeScale(), 0.0);
    Run(30.0);
    EXPECT_EQ(TimeText(), "Time 02:20");
    l.controls->OnClick("pResume");
    Run(1.0);
    EXPECT_EQ(TimeText(), "Time 02:19");
}

TEST_F(LevelManagerTest, CompletedLevelPaysAThousandAndNeverTimesOut) {
    Level& l = StartLevel(3);
    const std::int32_t before = Wallet().totalCoins;
    // 737 m driven is 0.737 km, rounded to 0.74 in the read-out; the frame that follows lets the
    // move be counted before the ending reads the distance.
    l.trainObject->GetTransform().SetLocalPosition(l.train->startPos + Vec3(0.0f, 0.0f, 737.0f));
    Frames(1);
    l.manager->OnLevelComplete();
    Wallet().isGameOver = true;
    EXPECT_TRUE(l.controls->LC_PopUp->ActiveSelf());
    EXPECT_EQ(Wallet().totalCoins, before + 1000);
    EXPECT_EQ(store_->GetInt("TotalCoins"), before + 1000);
    EXPECT_EQ(l.controls->LC_Distance->GetText(), "0.74 km");
    EXPECT_EQ(l.controls->LC_Score->GetText(), "1000");
    EXPECT_EQ(l.controls->LC_TotalScore->GetText(), std::to_string(before + 1000));

    const std::string shown = TimeText();
    Run(10.0);
    EXPECT_FALSE(l.controls->LF_PopUp->ActiveSelf());
    EXPECT_EQ(TimeText(), shown);
    EXPECT_EQ(Wallet().totalCoins, before + 1000);
}

// The distance adds up the moves between frames: 0, then 500 m (300 and 400 at right angles), 500
// back for 1000, 4 for 1004, and 1220 from -4 to 1216 for 2224, shown as 2.22. OnLevelFail is
// called for each case, so it has to refresh the distance even after the level has ended.
TEST_F(LevelManagerTest, DistanceReadOutIsTheWayReallyDrivenInKilometres) {
    // Each case moves the train on from where the one before left it.
    Level& l = StartLevel();
    const struct {
        Vec3 offset;  ///< from the start position
        const char* text;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, "0.00 km"},
                 {{300.0f, 0.0f, 400.0f}, "0.50 km"},
                 {{0.0f, 0.0f, 0.0f}, "1.00 km"},  // out and back: driven, though the start is near
                 {{0.0f, 0.0f, -4.0f}, "1.00 km"},
                 {{0.0f, 0.0f, 1216.0f}, "2.22 km"}};
    for (const auto& c : cases) {
        l.trainObject->GetTransform().SetLocalPosition(l.train->startPos + c.offset);
        Frames(1);
        l.manager->OnLevelFail();
        EXPECT_EQ(l.controls->LF_Distance->GetText(), c.text);
    }
}

TEST_F(LevelManagerTest, TheAdComesTwoSecondsAfterThePopUpAndOnlyWhenReady) {
    Level& l = StartLevel();
    EXPECT_EQ(ads_->prepared, 1);
    ads_->fullScreenReady = true;
    l.manager->OnLevelFail();
    Run(1.9);
    EXPECT_EQ(ads_->fullScreenShown, 0);
    Run(0.2);
    EXPECT_EQ(ads_->fullScreenShown, 1);

    ads_->fullScreenReady = false;
    l.manager->OnLevelComplete();
    Run(3.0);
    EXPECT_EQ(ads_->fullScreenShown, 1);
}

TEST_F(LevelManagerTest, EndingsStopTheEngineAndPlayTheJingleOnce) {
    for (bool complete : {true, false}) {
        engine_.Scenes().LoadScene("Level1");
        // The old pointers belong to the scene just replaced, and BuildLocomotive appends to the
        // wheel lists, so without a new Level the first wheel would still be the old one.
        level_ = Level{};
        Level& l = StartLevel();
        ASSERT_TRUE(l.sound->TrainSource->IsPlaying());
        if (complete) {
            l.manager->OnLevelComplete();
        } else {
            l.manager->OnLevelFail();
        }
        EXPECT_TRUE(l.sound->TrainSource->Mute());
        EXPECT_TRUE(l.sound->TrainIdle->Mute());
        EXPECT_FALSE(l.sound->TrainSource->IsPlaying());
        EXPECT_TRUE(l.sound->GameOverSource->IsPlaying());
    }
}

class EngineSoundTest : public LevelManagerTest {
protected:
    /// Holds each wheel speed for a few frames; returns the engine sounds started meanwhile
    /// (each band has its own clip, so a start shows as a change of clip).
    std::vector<std::string> Drive(std::initializer_list<float> wheelSpeeds) {
        std::vector<std::string> started;
        const engine::AudioSource& source = *level_.sound->TrainSource;
        for (float v : wheelSpeeds) {
            level_.wheels.front()->SetVelocity(Vec3(0.0f, 0.0f, v));
            for (int i = 0; i < 3; ++i) {
                // The address is compared around every frame, so a change is recorded once, in the
                // frame it happens, under the new clip's name.
                const auto* clip = source.Clip().get();
                Frames(1);
                if (source.Clip().get() != clip) started.push_back(source.Clip()->Name());
            }
        }
        return started;
    }
};

TEST_F(EngineSoundTest, FirstFrameStartsTheIdleSoundAtAFifthOfItsPitch) {
    Level& l = StartLevel();
    EXPECT_EQ(l.sound->TrainSource->Clip(), idleClip_);
    EXPECT_FLOAT_EQ(l.sound->TrainSource->Pitch(), 0.2f);
    EXPECT_TRUE(l.sound->TrainSource->IsPlaying());
}

// Each Drive goes on from the sound the last one left. The first speed of 0 adds nothing, as idle
// already plays; the second call starts from idle and the third from fast, so 12.9 gives the one
// change to slow and the next two speeds none.
TEST_F(EngineSoundTest, OneSoundStartPerBandChange) {
    StartLevel();
    // Wheel speeds 0, 1, 14, 0 give the read-outs 0, 5, 70, 0.
    EXPECT_EQ(Drive({0.0f, 1.0f, 14.0f, 0.0f}), (std::vector<std::string>{"slow", "fast", "idle"}));
    EXPECT_EQ(Drive({14.0f, 12.0f, 14.0f}), (std::vector<std::string>{"fast", "slow", "fast"}));
    EXPECT_EQ(Drive({12.9f, 12.0f, 1.0f}), (std::vector<std::string>{"slow"}));  // 60, 60, 5: one band
    EXPECT_FLOAT_EQ(level_.sound->TrainSource->Pitch(), 1.0f);
}

}  // namespace
}  // namespace level_test
