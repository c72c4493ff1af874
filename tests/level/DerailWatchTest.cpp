// A derailment: a car tipped far over or off the line, held for a moment, fails
// the level once with its own reason; a bump, a lean within the limits or a level
// that is already over never trips it. The physics is stubbed: the cars' poses
// are what the test sets, and the line is the world's z axis.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "level/DerailWatch.h"
#include "level/LevelRulesFixture.h"
#include "platform/core/RunReport.h"

namespace level_test {
namespace {

using game::DerailWatch;
using game::LevelManager;

/// What happens to the train: the locomotive or the coach moved off its pose at the start.
struct Mishap {
    const char* name;
    bool coach;         ///< the coach, not the locomotive
    float rollDegrees;  ///< about the car's length
    Vec3 moved;         ///< metres from where it stood
};

void PrintTo(const Mishap& c, std::ostream* os) { *os << c.name; }

class DerailWatchTest : public LevelRulesFixture {
protected:
    /// Starts the level with a coach behind the locomotive and the watch on the
    /// locomotive; with `grade` the line climbs along z from the origin.
    void StartWatching(float grade = 0.0f) {
        StartLevel();
        {
            engine::Engine::BuildScope build(engine_);
            GameObject* coach = Scene().CreateObject("Coach");
            coach->GetTransform().SetPosition(Vec3(0.0f, 1.0f - 11.0f * grade, -11.0f));
            coachBody_ = coach->AddComponent<engine::Rigidbody>();
            coachBody_->SetUseGravity(false);
            level_.train->_constraints.push_back(coachBody_);
            level_.trainObject->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
            watch_ = level_.trainObject->AddComponent<DerailWatch>();
            // The line runs along z through the origin.
            watch_->railOffset = [](const Vec3& p, float reach) { return std::fmin(std::fabs(p.x), reach); };
            if (grade != 0.0f) watch_->railHeight = [grade](const Vec3& p) { return grade * p.z; };
        }
        Frames(1);
        ASSERT_TRUE(watch_->IsStarted());
    }
    void Put(const Mishap& m) {
        GameObject& car = m.coach ? coachBody_->GetGameObject() : *level_.trainObject;
        const Vec3 home = m.coach ? Vec3(0.0f, 1.0f, -11.0f) : Vec3(0.0f, 1.0f, 0.0f);
        car.GetTransform().SetPosition(home + m.moved);
        car.GetTransform().SetRotation(glm::angleAxis(m.rollDegrees * engine::kDegToRad, Vec3(0.0f, 0.0f, 1.0f)));
    }
    void PutBack(bool coach) { Put({"", coach, 0.0f, Vec3(0.0f)}); }
    bool Failed() const { return level_.controls->LF_PopUp->ActiveSelf(); }
    std::string Reason() const { return level_.controls->LF_Reason->GetText(); }

    engine::Rigidbody* coachBody_ = nullptr;
    DerailWatch* watch_ = nullptr;
};

class DerailMishap : public DerailWatchTest, public ::testing::WithParamInterface<Mishap> {};

TEST_P(DerailMishap, HeldForAMomentFailsTheLevelOnceWithItsOwnReason) {
    StartWatching();
    const std::int32_t coins = Wallet().totalCoins;
    Put(GetParam());
    Run(DerailWatch::kHoldSeconds - 0.1);
    EXPECT_FALSE(Failed()) << "failed before the hold was over";
    Run(0.2);
    ASSERT_TRUE(Failed());
    EXPECT_EQ(Reason(), LevelManager::kDerailedReason);
    EXPECT_TRUE(Wallet().isGameOver);
    EXPECT_TRUE(level_.train->IsHit());
    EXPECT_TRUE(level_.orbit->isrotateCam);  // the camera circles the wreck, as after a crash
    EXPECT_EQ(level_.controls->LF_Score->GetText(), "0");
    EXPECT_EQ(Wallet().totalCoins, coins);

    // It fails once: the wreck lying on does not open the pop-up again.
    level_.controls->LF_PopUp->SetActive(false);
    Run(2.0);
    EXPECT_FALSE(Failed());
}

INSTANTIATE_TEST_SUITE_P(Cases, DerailMishap,
                         ::testing::Values(Mishap{"LocomotiveOnItsSide", false, 90.0f, Vec3(0.0f, -0.4f, 0.0f)},
                                           Mishap{"LocomotiveFallingOver", false, 50.0f, Vec3(0.3f, -0.2f, 0.0f)},
                                           Mishap{"CoachTipped", true, -60.0f, Vec3(0.0f)},
                                           Mishap{"LocomotiveBesideTheLine", false, 0.0f, Vec3(1.5f, 0.0f, 0.0f)},
                                           Mishap{"CoachBesideTheLine", true, 0.0f, Vec3(-1.3f, 0.0f, 0.0f)},
                                           Mishap{"LocomotiveThroughTheBed", false, 0.0f, Vec3(0.0f, -1.5f, 0.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DerailWatchTest, BumpsAndLeansWithinTheLimitsNeverTripIt) {
    StartWatching();
    // Short jolts, each well over the limits but shorter than the hold, with a moment upright between.
    for (int i = 0; i < 6; ++i) {
        Put({"", i % 2 == 1, 80.0f, Vec3(2.0f, 0.5f, 0.0f)});
        Run(DerailWatch::kHoldSeconds - 0.15);
        PutBack(i % 2 == 1);
        Run(0.05);
    }
    // A lean and a sway just inside the limits, for as long as a level lasts.
    Put({"", false, DerailWatch::kMaxTiltDegrees - 1.0f, Vec3(DerailWatch::kMaxOffset - 0.1f, 0.0f, 0.0f)});
    Put({"", true, 1.0f - DerailWatch::kMaxTiltDegrees, Vec3(0.0f, 0.1f - DerailWatch::kMaxOffset, 0.0f)});
    Run(20.0);
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(Wallet().isGameOver);
    EXPECT_NEAR(watch_->TiltMax(), 80.0f, 0.1f);
}

// On a 3 % grade a car is measured from the rails under it and by its roll: a
// train that has climbed 6 m, pitched up the grade, has not left the rails; one
// rolled over there has.
TEST_F(DerailWatchTest, OnAGradeOnlyHeightOverTheRailsAndRollCount) {
    constexpr float kGrade = 0.03f;
    StartWatching(kGrade);
    const engine::Quat pitched = glm::angleAxis(-std::atan(kGrade), Vec3(1.0f, 0.0f, 0.0f));
    level_.trainObject->GetTransform().SetPositionAndRotation(Vec3(0.0f, 1.0f + kGrade * 200.0f, 200.0f), pitched);
    coachBody_->GetGameObject().GetTransform().SetPositionAndRotation(Vec3(0.0f, 1.0f + kGrade * 189.0f, 189.0f), pitched);
    Run(2.0);
    EXPECT_FALSE(Failed());
    EXPECT_LT(watch_->TiltMax(), 0.01f) << "the pitch up the grade counted as a lean";
    EXPECT_LT(watch_->OffsetMax(), 0.01f) << "the climb counted as a fall";
    level_.trainObject->GetTransform().SetRotation(pitched * glm::angleAxis(glm::radians(50.0f), Vec3(0.0f, 0.0f, 1.0f)));
    Run(DerailWatch::kHoldSeconds + 0.1);
    ASSERT_TRUE(Failed());
    EXPECT_EQ(Reason(), LevelManager::kDerailedReason);
    EXPECT_NEAR(watch_->TiltMax(), 50.0f, 0.1f);
}

TEST_F(DerailWatchTest, ALevelAlreadyOverKeepsItsOutcome) {
    // Failed at a buffer stop: the train then lying on its side changes neither the reason nor the pop-up.
    StartWatching();
    Hit("Obstacle");
    ASSERT_TRUE(Failed());
    const std::string first = Reason();
    EXPECT_EQ(first, LevelManager::kObstacleReason);
    level_.controls->LF_PopUp->SetActive(false);
    Put({"", false, 90.0f, Vec3(1.5f, -0.4f, 0.0f)});
    Run(2.0);
    EXPECT_FALSE(Failed());
    EXPECT_EQ(Reason(), first);
}

TEST_F(DerailWatchTest, ACompletedLevelIsNeverFailedByAFallAfterwards) {
    StartWatching();
    level_.manager->OnLevelComplete();
    Wallet().isGameOver = true;
    Put({"", true, 90.0f, Vec3(0.0f)});
    Run(2.0);
    EXPECT_FALSE(Failed());
    EXPECT_TRUE(level_.controls->LC_PopUp->ActiveSelf());
}

TEST_F(DerailWatchTest, TheLargestTiltAndOffsetGoIntoTheRunReport) {
    StartWatching();
    Put({"", false, 12.0f, Vec3(0.4f, 0.0f, 0.0f)});
    Run(0.5);
    Put({"", true, -3.0f, Vec3(0.0f, 0.7f, 0.0f)});
    Run(0.5);
    PutBack(false);
    PutBack(true);
    Run(0.5);
    const engine::RunReport* report = engine_.GetServices().Get<engine::RunReport>();
    ASSERT_NE(report, nullptr);
    auto entry = [&](const std::string& name) {
        for (const auto& [n, v] : report->Entries()) {
            if (n == name) return v;
        }
        return std::string("missing");
    };
    EXPECT_EQ(entry("train_tilt_max"), "12.00");
    EXPECT_EQ(entry("train_offset_max"), "0.700");
    EXPECT_FALSE(Failed());
}

}  // namespace
}  // namespace level_test
