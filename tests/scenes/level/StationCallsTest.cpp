// Calling at a station on the way, driven through the physics on a straight
// line: the whole train standing at the platform is asked for the doors; with
// them open there for a few seconds the station is served once, the run's record
// keeps it and the complete card shows the bonus line; a train only partly at
// the platform, or one that opens its doors while it runs, serves nothing. The
// passengers who walked out stay on the platform when the train goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "level/RunRecord.h"
#include "level/StationCalls.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"
#include "waypoints/WaypointWalker.h"

namespace {

using namespace game;

// Halt's platform runs from 540 to 660 m, Pier's from 960 to 1040 m (room for the
// train's 40 m and no more than 20 m either side); the end station is at 1400 m.
constexpr const char* kLine = R"({"name": "Calls", "levelTime": 600,
  "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 1600}]},
  "train": {"front": 60},
  "stations": [{"at": 600, "length": 120, "side": "right", "name": "Halt"},
               {"at": 1000, "length": 80, "side": "left", "name": "Pier"}],
  "endStation": {"at": 1400, "length": 120, "side": "left", "name": "Far"}})";

class StationCallsTest : public level_test::LevelSceneFixture {
protected:
    void Start() {
        GameEnums::i_CurrentTrainSelected = 0;
        const LevelParseResult parsed = ParseLevelData(kLine, "Calls.json");
        ASSERT_TRUE(parsed.level) << parsed.error;
        const LevelData level = *parsed.level;
        engine_.Scenes().Register("Calls", [level](engine::Scene& s) { BuildLevelScene(s, level); });
        ASSERT_TRUE(engine_.Scenes().LoadScene("Calls"));
        Run(0.1);
        controls_ = TrainController::instance.Get();
        stop_ = Find("StationStop")->GetComponent<StationStop>();
        calls_ = Find("StationCalls")->GetComponent<StationCalls>();
        ASSERT_TRUE(controls_ != nullptr && stop_ != nullptr && calls_ != nullptr);
    }
    /// Drives at `lever` until the front is `at` metres along, then brakes to a stand.
    void StopAt(float at, float lever = 0.4f) {
        controls_->MoveLiveLever(lever);
        for (int i = 0; i < 3000 && stop_->Front() < at; ++i) Run(0.1);
        controls_->BrakePressed();
        for (int i = 0; i < 600 && stop_->Speed() > 0.05f; ++i) Run(0.1);
        controls_->BrakeReleased();
        Run(0.5);
    }
    bool Shown(const std::string& name) { return Find(name)->ActiveInHierarchy(); }
    std::string Text(const std::string& name) { return Find(name)->GetComponent<engine::Text>()->GetText(); }
    const std::vector<std::string>& Served() { return RunRecord::instance->stationsServed; }

    TrainController* controls_ = nullptr;
    StationStop* stop_ = nullptr;
    StationCalls* calls_ = nullptr;
};

TEST_F(StationCallsTest, TheWholeTrainStandingWithItsDoorsOpenServesTheStationOnce) {
    Start();
    StopAt(595.0f);
    ASSERT_NE(calls_->StandingAt(), nullptr) << "front at " << stop_->Front();
    ASSERT_TRUE(Shown("StationCallCard"));
    EXPECT_EQ(Text("StationCallCardText"), StationCalls::AskLine("Halt"));
    controls_->OpenDoor();
    Run(StationCalls::kServeSeconds - 0.5);
    EXPECT_TRUE(Served().empty()) << "served before its time";
    Run(1.0);
    ASSERT_EQ(Served(), std::vector<std::string>{"Halt"});
    EXPECT_EQ(Text("StationCallCardText"), StationCalls::DoneLine("Halt"));
    // The passengers walked out and stay on the platform; the train goes on without them.
    const TrainManager* train = TrainManager::instance.Get();
    ASSERT_FALSE(train->_walkers.empty());
    const WaypointWalker* passenger = train->_walkers.front();
    Run(8.0);
    EXPECT_TRUE(train->_walkers.empty()) << "passengers still on the train after walking out";
    const engine::Vec3 standing = passenger->GetTransform().Position();
    controls_->CloseDoor();
    Run(1.0);
    StopAt(1350.0f, 0.7f);
    EXPECT_EQ(Served(), std::vector<std::string>{"Halt"}) << "served twice or elsewhere";
    EXPECT_LT(glm::length(passenger->GetTransform().Position() - standing), 0.5f)
        << "the passenger rode on beside the train";
    // At the end station the complete card has the bonus line.
    for (int i = 0; i < 200 && !controls_->LC_PopUp->ActiveSelf(); ++i) {
        controls_->MoveLiveLever(0.2f);
        Run(0.2);
        if (stop_->Front() > stop_->plan.stopMark - 2.0f) controls_->BrakePressed();
    }
    ASSERT_TRUE(controls_->LC_PopUp->ActiveSelf());
    Run(2.0);
    bool bonus = false;
    for (int i = 1; i <= 7; ++i) {
        engine::GameObject* line = Find("LC_Line" + std::to_string(i));
        if (line == nullptr || !line->ActiveSelf()) continue;
        for (engine::Text* t : line->GetComponentsInChildren<engine::Text>(true)) bonus = bonus || t->GetText() == "Served Halt";
    }
    EXPECT_TRUE(bonus) << "no bonus line on the complete card";
}

TEST_F(StationCallsTest, APartOfTheTrainAtThePlatformOrDoorsOpenWhileRunningServeNothing) {
    Start();
    // Standing with the last coach short of the platform.
    StopAt(536.0f);
    ASSERT_LT(stop_->Front(), 540.0f + calls_->trainLength) << "the test's stop is off";
    EXPECT_EQ(calls_->StandingAt(), nullptr);
    EXPECT_FALSE(Shown("StationCallCard"));
    controls_->OpenDoor();
    Run(StationCalls::kServeSeconds + 1.0);
    EXPECT_TRUE(Served().empty());
    // Rolling through with the doors open.
    controls_->MoveLiveLever(0.3f);
    for (int i = 0; i < 600 && stop_->Front() < 700.0f; ++i) Run(0.1);
    EXPECT_TRUE(Served().empty());
}

TEST_F(StationCallsTest, BrakingToStandWhereTheReadOutComesToNoughtServesEachStation) {
    // A driver who brakes when the train would stand where the next-station
    // read-out ("Pier  240 m") runs out is asked for the doors at each platform.
    Start();
    for (const std::string name : {"Halt", "Pier"}) {
        controls_->BrakeReleased();
        controls_->MoveLiveLever(0.5f);
        for (int i = 0; i < 6000; ++i) {
            Run(1.0 / 60.0);
            const std::string shown = Text("NextStation");
            // Standing at Halt the read-out may still name it, a few metres on.
            if (shown.rfind(name + "  ", 0) != 0) continue;
            const float metres = std::stof(shown.substr(name.size() + 2));
            if (stop_->PredictedStop(stop_->Front(), stop_->Speed(), false) - stop_->Front() >= metres) break;
        }
        controls_->MoveLiveLever(0.0f);
        controls_->BrakePressed();
        for (int i = 0; i < 600 && stop_->Speed() > 0.05f; ++i) Run(0.1);
        Run(0.5);
        EXPECT_EQ(Text("NextStation"), name + "  0 m") << "front at " << stop_->Front();
        ASSERT_TRUE(Shown("StationCallCard")) << name << ": front at " << stop_->Front() << " m";
        EXPECT_EQ(Text("StationCallCardText"), StationCalls::AskLine(name));
        controls_->OpenDoor();
        Run(StationCalls::kServeSeconds + 0.5);
        controls_->CloseDoor();
        Run(0.5);
    }
    EXPECT_EQ(Served(), (std::vector<std::string>{"Halt", "Pier"}));
}

TEST(StationCallsLines, NameTheStationsServed) {
    EXPECT_EQ(StationCalls::ServedLine({"Oasis"}), "Served Oasis");
    EXPECT_EQ(StationCalls::ServedLine({"Willow", "Fernhill"}), "Served Willow and Fernhill");
    EXPECT_EQ(StationCalls::ServedLine({"Pier", "Lookout", "Cove"}), "Served Pier, Lookout and Cove");
}

}  // namespace
