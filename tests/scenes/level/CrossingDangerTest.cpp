// Crossing trains as a real danger, in Level1 through the physics: the crossing
// train is released so that a train at top speed meets it on the crossing, the
// signal turns green only once the crossing train has cleared the line, and the
// autopilot waits at the red signal and goes on at green.

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEnums.h"
#include "level/AITrainMovement.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "scenes/kit/LevelFile.h"
#include "scenes/level/LevelScene.h"
#include "scenes/level/LevelSceneFixture.h"
#include "level/StationStop.h"
#include "scenes/level/TrafficBuilder.h"
#include "scenes/level/TrafficLooks.h"

namespace {

using namespace game;

class CrossingDanger : public level_test::LevelSceneFixture {
protected:
    void Start(int locomotive) {
        GameEnums::i_CurrentTrainSelected = locomotive;
        Load("Level1");
        Run(0.1);
        signal_ = Find("CrossingSignal")->GetComponent<SignalManager>();
        freight_ = Find("Freight")->GetComponent<AITrainMovement>();
        const auto stops = engine_.Scenes().FindObjectsOfType<StationStop>(true);
        ASSERT_TRUE(signal_ != nullptr && freight_ != nullptr && stops.size() == 1);
        stop_ = stops.front();
        const auto text = engine_.GetResources().LoadText(LevelAssetName("Level1"));
        ASSERT_TRUE(text);
        level_ = *ParseLevelData(*text, "Level1.json").level;
        freightData_ = level_.traffic.traffic.front();
        crossing_ = level_.MainLine().PoseAt(freightData_.crossing->at).position;
    }
    /// How far the crossing train's last coach is past the main line's centre, metres (negative: not yet).
    float TailPastTheLine() const {
        const float heading = level_.MainLine().PoseAt(freightData_.crossing->at).heading +
                              freightData_.crossing->angle * engine::kDegToRad;
        const engine::Vec3 dir(std::sin(heading), 0.0f, std::cos(heading));
        const float origin = glm::dot(freight_->GetTransform().Position() - crossing_, dir);
        return origin + 0.5f * TrafficLooks::kTrafficCarLength - TrafficLooks::TrafficTrainLength(freightData_.coaches);
    }

    SignalManager* signal_ = nullptr;
    AITrainMovement* freight_ = nullptr;
    StationStop* stop_ = nullptr;
    LevelData level_;
    AITrainData freightData_;
    engine::Vec3 crossing_{0.0f};
};

TEST_F(CrossingDanger, ATrainAtTopSpeedMeetsTheCrossingTrainOnTheCrossing) {
    // From where the crossing train is released, a driver at top speed reaches
    // the crossing just after the crossing train's front has rolled onto it.
    Start(0);
    const float startAt = TimedStartAt(freightData_, 32.0f);
    const float front = 0.5f * TrafficLooks::kTrafficCarLength;
    const float onLine = (freightData_.crossing->before - front - 3.0f) / freightData_.speed;
    const float player = (freightData_.crossing->at - 3.0f - (startAt - 0.5f * freightData_.startLength)) / 32.0f;
    EXPECT_NEAR(player - onLine, kCrossingMeetDelay, 0.01f);
    // The crossing train takes longer to clear the line than the player takes from the signal to the crossing.
    const float clears = (TrafficLooks::TrafficTrainLength(freightData_.coaches) + 6.0f) / freightData_.speed;
    EXPECT_GT(clears, (freightData_.crossing->at - level_.traffic.signals.front().at) / 32.0f + 1.0f);
}

TEST_F(CrossingDanger, TheAutopilotWaitsAtTheRedSignalUntilTheCrossingTrainHasCleared) {
    Autopilot::requested = true;
    Start(4);
    const float signalAt = level_.traffic.signals.front().at;
    bool waitedAtRed = false;
    bool passedRed = false;
    float tailWhenGreen = -1000.0f;
    TrainController* controls = TrainController::instance.Get();
    ASSERT_NE(controls, nullptr);
    for (int frame = 0; frame < 150 * 60 && !controls->IsPopUpShown(); ++frame) {
        const bool red = signal_->IsRed();
        Run(1.0 / 60.0);
        if (red && !signal_->IsRed()) tailWhenGreen = TailPastTheLine();
        // Held at a walking pace or less short of the signal while it is red.
        if (signal_->IsRed() && stop_->Speed() < 0.5f && stop_->Front() > signalAt - 40.0f && stop_->Front() < signalAt) {
            waitedAtRed = true;
        }
        if (signal_->IsRed() && stop_->Front() > signalAt) passedRed = true;
    }
    EXPECT_TRUE(waitedAtRed);
    EXPECT_FALSE(passedRed);
    // Green only once the last coach is off the main line (3 m either side of its centre).
    EXPECT_GT(tailWhenGreen, 3.0f);
    EXPECT_TRUE(controls->LC_PopUp->ActiveSelf()) << "the level did not complete; failed: " << controls->LF_PopUp->ActiveSelf() << " at " << stop_->Front();
}

}  // namespace
