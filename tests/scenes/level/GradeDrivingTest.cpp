// Driving on grades: a straight line that climbs 3 % for a kilometre and falls
// 3 % for another, built as a level and driven through the player's controls. A
// lever holds less speed up the climb and more down the fall (as the
// locomotive's tuning says), a held brake keeps the train standing on either
// grade and a train let go rolls downhill, the train rides its deck without a
// lean, and the stop bar's marker still shows where a train braking on a grade
// will stand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "level/DerailWatch.h"
#include "level/LocomotiveTuning.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/level/LevelSceneFixture.h"
#include "scenes/level/LevelTrains.h"

namespace {

using namespace game;

/// Level to 870 m, 3 % up from 900 to 2000 (33.9 m up), level to 2800, 3 % down to 3900, level to the end.
constexpr float kClimbEnd = 1970.0f;
constexpr float kFallEnd = 3870.0f;
constexpr float kGrade = 0.03f;

class Grades : public level_test::LevelSceneFixture {
protected:
    /// The hill, with a siding leaving to the right at 300 m (on the level before the climb).
    void LoadHill(int locomotive) {
        static const char* kHill = R"({"name": "Hill", "levelTime": 900,
          "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 5000}],
                    "profile": {"grades": [{"from": 900, "grade": 3}, {"from": 2000, "grade": 0},
                                           {"from": 2800, "grade": -3}, {"from": 3900, "grade": 0}]}},
          "train": {"front": 60},
          "endStation": {"at": 4800, "length": 100, "side": "left", "name": "Far"},
          "junctions": [{"name": "Siding", "at": 300, "side": "right",
                         "segments": [{"curve": {"radius": 250, "degrees": 10}}, {"straight": 250}]}]})";
        GameEnums::i_CurrentTrainSelected = locomotive;
        const LevelParseResult parsed = ParseLevelData(kHill, "Hill.json");
        ASSERT_TRUE(parsed.level) << parsed.error;
        const LevelData level = *parsed.level;
        engine_.Scenes().Register("Hill", [level](engine::Scene& s) { BuildLevelScene(s, level); });
        ASSERT_TRUE(engine_.Scenes().LoadScene("Hill"));
        Run(0.5);
        controls_ = TrainController::instance.Get();
        const auto stops = engine_.Scenes().FindObjectsOfType<StationStop>(true);
        ASSERT_TRUE(controls_ != nullptr && stops.size() == 1);
        stop_ = stops.front();
    }
    /// Drives on until the locomotive's front is `at` metres along the line.
    void DriveTo(float at) {
        for (int i = 0; i < 6000 && stop_->Front() < at; ++i) Run(0.1);
        ASSERT_GE(stop_->Front(), at) << "the train did not get there";
    }
    /// Brakes until the train stands; returns the metres it ran.
    float BrakeToAStand() {
        const float from = stop_->Front();
        controls_->BrakePressed();
        for (int i = 0; i < 600 && stop_->Speed() > 0.01f; ++i) Run(0.1);
        EXPECT_LE(stop_->Speed(), 0.01f) << "still moving";
        return stop_->Front() - from;
    }
    void Lever(float value) { controls_->scrollbar->SetValue(value); }

    TrainController* controls_ = nullptr;
    StationStop* stop_ = nullptr;
};

TEST_F(Grades, ALeverHoldsLessSpeedUpAClimbAndMoreDownAFallAndTheTrainRidesItsDeck) {
    LoadHill(0);
    Lever(0.7f);
    DriveTo(880.0f);
    const float level = stop_->Speed();
    DriveTo(kClimbEnd);
    const float climbing = stop_->Speed();
    DriveTo(kFallEnd);
    const float falling = stop_->Speed();
    const LocomotiveTuning tuning = TuningOf(0);
    const float pull = LocomotiveTuning::GradePull(LevelTrainPhysics(0).TotalMass(), kGrade);
    std::printf("lever 0.7: %.2f m/s level, %.2f climbing (tuning %.2f), %.2f falling (tuning %.2f)\n", level, climbing,
                tuning.SteadySpeed(0.7f, pull), falling, tuning.SteadySpeed(0.7f, -pull));
    EXPECT_LT(climbing, level - 1.5f);
    EXPECT_GT(falling, level + 2.5f);
    EXPECT_NEAR(climbing, tuning.SteadySpeed(0.7f, pull), 1.5f);
    EXPECT_NEAR(falling, tuning.SteadySpeed(0.7f, -pull), 1.5f);
    const DerailWatch* watch = TrainManager::instance->GetGameObject().GetComponent<DerailWatch>();
    ASSERT_NE(watch, nullptr);
    EXPECT_LT(watch->TiltMax(), 1.0f) << "the cars leaned on the deck or its seams";
    EXPECT_LT(watch->OffsetMax(), 0.1f) << "the cars rode off the deck's height";
}

// Where the siding leaves, each line rides on a deck of its own, switched with
// the walls: a train keeps straight past it or takes it, on the rails either way.
TEST_F(Grades, ATrainPassesOrTakesAJunctionOnTheRails) {
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "taking the siding" : "keeping straight");
        engine_.Scenes().UnloadAll();
        LoadHill(0);
        if (take) controls_->turnVal = 1;
        Lever(0.6f);
        for (int i = 0; i < 400 && stop_->Front() < 480.0f && !stop_->OffRoute(); ++i) Run(0.1);
        Run(3.0);
        const TrainManager* train = TrainManager::instance.Get();
        ASSERT_NE(train, nullptr);
        const engine::Vec3 at = train->GetGameObject().GetTransform().Position();
        EXPECT_EQ(stop_->OffRoute(), take) << "at " << at.x << ", " << at.z;
        EXPECT_GT(std::fabs(at.x), take ? 5.0f : -1.0f) << "did not take the siding";
        const DerailWatch* watch = train->GetGameObject().GetComponent<DerailWatch>();
        EXPECT_LT(watch->TiltMax(), 2.0f);
        EXPECT_LT(watch->OffsetMax(), 0.1f);
        EXPECT_FALSE(controls_->LF_PopUp->ActiveSelf()) << "the level failed";
    }
}

TEST_F(Grades, AHeldBrakeKeepsTheTrainStandingOnAGradeAndLetGoItRollsDownhill) {
    LoadHill(0);
    for (const float at : {1400.0f, 3300.0f}) {
        const bool climb = at < 2000.0f;
        SCOPED_TRACE(climb ? "on the climb" : "on the fall");
        Lever(0.9f);
        DriveTo(at);
        BrakeToAStand();
        const float stood = stop_->Front();
        Run(20.0);
        EXPECT_NEAR(stop_->Front(), stood, 0.05f) << "the held train crept";
        controls_->BrakeReleased();
        Run(10.0);
        const float rolled = stop_->Front() - stood;
        EXPECT_GT(climb ? -rolled : rolled, 5.0f) << "let go at lever 0 it did not roll downhill";
        BrakeToAStand();
        controls_->BrakeReleased();
    }
}

struct GradeStop {
    int locomotive;
    float lever;  ///< from which it brakes, at full speed for it
    bool climb;
};

void PrintTo(const GradeStop& c, std::ostream* os) {
    *os << "locomotive " << c.locomotive << " from lever " << c.lever << (c.climb ? " on the climb" : " on the fall");
}

class StopOnAGrade : public Grades, public ::testing::WithParamInterface<GradeStop> {};

TEST_P(StopOnAGrade, TheMarkerShowsWhereTheTrainStands) {
    const GradeStop c = GetParam();
    LoadHill(c.locomotive);
    const float at = c.climb ? 1500.0f : 3400.0f;
    Lever(0.95f);
    DriveTo(at - 500.0f);
    Lever(c.lever);
    DriveTo(at);
    const float speed = stop_->Speed();
    const float marker = stop_->PredictedStop(stop_->Front(), speed, false);
    const float level = stop_->Front() + stop_->braking.StopDistance(speed, false);
    const float ran = BrakeToAStand();
    // Printed so that the grade's share of the braking table can be measured again.
    std::printf("locomotive %d from %.2f m/s %s: stood after %.1f m, %.1f m %s than on the level; marker off by %.1f m\n",
                c.locomotive, speed, c.climb ? "climbing" : "falling", ran, std::fabs(stop_->Front() - level),
                stop_->Front() < level ? "shorter" : "longer", marker - stop_->Front());
    EXPECT_NEAR(marker, stop_->Front(), 1.5f);
}

std::vector<GradeStop> GradeStops() {
    std::vector<GradeStop> cases;
    for (int locomotive : {0, 4, 8}) {
        for (float lever : {0.5f, 0.95f}) {
            for (bool climb : {true, false}) cases.push_back({locomotive, lever, climb});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Locomotives, StopOnAGrade, ::testing::ValuesIn(GradeStops()), [](const auto& info) {
    return "Locomotive" + std::to_string(info.param.locomotive) + "Lever" +
           std::to_string(static_cast<int>(info.param.lever * 100.0f + 0.5f)) + (info.param.climb ? "Climbing" : "Falling");
});

}  // namespace
