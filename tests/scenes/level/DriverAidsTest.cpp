// What the driver reads of the way ahead, on a small straight level driven
// through the physics: the signal repeater and the red signal counted when
// passed, the speed limit beside the read-out with its boards (and a sharp
// curve's, which throws a train far over it off the rails), the route
// guidance and the wrong-line notice on a siding, the trackside camera kept
// away from a red signal with the cab view given back, and the level standing
// still while the phone is held upright.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "level/DerailWatch.h"
#include "level/HintDriver.h"
#include "level/LevelManager.h"
#include "level/RunRecord.h"
#include "level/RouteGuidance.h"
#include "level/SignalManager.h"
#include "level/SpeedLimitWatch.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;

// A 2 km line: a signal at 600 m whose crossing train is never released (it stays
// red), a limit of 60 from 900 to 1100 m, a dead-end siding leaving at 1300 m, and
// the trackside camera on from 300 to 400 m (far from the signal) and again at 560 m
// (where the train must brake for the red signal).
constexpr const char* kLine = R"({"name": "Aids", "levelTime": 600,
  "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 2100}]},
  "train": {"front": 60},
  "endStation": {"at": 1900, "length": 120, "side": "left", "name": "Far"},
  "speedLimits": [{"from": 900, "to": 1100, "speed": 60}],
  "triggers": [{"name": "CamEffectTrigger", "at": 300}, {"name": "CamEffectTriggerOFF", "at": 400},
               {"name": "CamEffectTrigger", "at": 560}, {"name": "CamEffectTriggerOFF", "at": 660}],
  "cameraEffect": {"at": 350, "side": "right", "offset": 18, "height": 7},
  "junctions": [{"name": "Siding", "at": 1300, "side": "left", "turn": "left",
                 "segments": [{"curve": {"radius": 250, "degrees": -10}}, {"straight": 300}]}],
  "traffic": [{"name": "Goods", "speed": 4, "coaches": 1, "start": {"at": 2080, "length": 6, "width": 8},
               "crossing": {"at": 2090, "angle": 90, "before": 60, "after": 80}}],
  "signals": [{"name": "Home", "at": 600, "side": "right", "enabler": {"train": "Goods"}}]})";

// A 900 m straight into a sharp curve (50 m radius, 45°, from 900 to 939 m) whose
// limit of 60 must be kept, from 860 to 980 m.
constexpr const char* kSharpCurve = R"({"name": "Aids", "levelTime": 600,
  "track": {"start": {"position": [0, 0, 0], "heading": 0},
            "segments": [{"straight": 900}, {"curve": {"radius": 50, "degrees": 45}}, {"straight": 700}]},
  "train": {"front": 60},
  "endStation": {"at": 1450, "length": 120, "side": "left", "name": "Far"},
  "speedLimits": [{"from": 860, "to": 980, "speed": 60, "hard": true}]})";

class DriverAids : public level_test::LevelSceneFixture {
protected:
    void Start(const char* levelText = kLine) {
        ASSERT_NO_FATAL_FAILURE(LoadText("Aids", levelText));
        Run(0.1);
        controls_ = TrainController::instance.Get();
        stop_ = Find("StationStop")->GetComponent<StationStop>();
        ASSERT_TRUE(controls_ != nullptr && stop_ != nullptr);
    }
    /// Runs frame by frame at `lever` until the locomotive's front is `to` metres along (or `seconds` pass).
    void DriveTo(float to, float lever, double seconds = 200.0) {
        controls_->MoveLiveLever(lever);
        for (int f = 0; f < static_cast<int>(seconds * 60.0) && stop_->Front() < to; ++f) {
            Run(1.0 / 60.0);
            if (each_) each_();
        }
    }
    bool Shown(const std::string& name) { return Find(name)->ActiveInHierarchy(); }
    /// The limit sign shows `figure` and, after `before`, the way to its board at `at` metres.
    void ExpectSign(const std::string& figure, const std::string& before, float at) {
        ASSERT_TRUE(Shown("SpeedLimitSign"));
        EXPECT_EQ(Text("SpeedLimitText"), figure);
        const std::string ahead = Text("SpeedLimitAhead");
        ASSERT_EQ(ahead.rfind(before + "in ", 0), 0u) << ahead;
        EXPECT_NEAR(std::atof(ahead.c_str() + before.size() + 3), at - stop_->Front(), 10.0f);
    }
    std::string Text(const std::string& name) { return Find(name)->GetComponent<engine::Text>()->GetText(); }
    void Tap(const std::string& name) {
        const engine::Vec2 at = Find(name)->GetComponent<engine::Button>()->ScreenCentre();
        input_->InjectTouch(12, engine::TouchAction::Down, at);
        input_->InjectTouch(12, engine::TouchAction::Up, at);
        Run(0.1);
    }

    TrainController* controls_ = nullptr;
    StationStop* stop_ = nullptr;
    std::function<void()> each_;
};

TEST_F(DriverAids, TheRepeaterNamesTheRedSignalFrom400MetresAndItsPassingIsCounted) {
    Start();
    const float signalAt = 600.0f;
    int checked = 0;
    each_ = [&] {
        const float to = signalAt - stop_->Front();
        if (to > 0.0f) {
            // Shown from 400 m on (the train drives slower than braking from that far needs).
            EXPECT_EQ(Shown("SignalRepeater"), to <= 400.0f) << "at " << to << " m before the signal";
        }
        if (Shown("SignalRepeater") && to > 5.0f) {
            const std::string line = Text("SignalRepeaterText");
            ASSERT_EQ(line.rfind("Signal RED ", 0), 0u) << line;
            EXPECT_NEAR(std::atof(line.c_str() + 11), to, 10.0f) << line;
            ++checked;
        }
        if (to < -2.0f) {
            EXPECT_FALSE(Shown("SignalRepeater"));  // no signal ahead any more
        }
    };
    DriveTo(signalAt - 120.0f, 0.8f);
    // Within braking distance of a red signal the warning card says so too.
    DriveTo(signalAt - 40.0f, 0.8f);
    EXPECT_TRUE(Shown("SignalHint"));
    EXPECT_EQ(RunRecord::instance->redSignalsPassed, 0);
    DriveTo(signalAt + 30.0f, 0.8f);
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(Shown("SignalHint"));
    EXPECT_EQ(RunRecord::instance->redSignalsPassed, 1);
}

TEST_F(DriverAids, TheRepeaterShowsGreenOnceTheSignalClears) {
    Start();
    DriveTo(300.0f, 0.8f);
    ASSERT_TRUE(Shown("SignalRepeater"));
    EXPECT_EQ(Text("SignalRepeaterText").rfind("Signal RED ", 0), 0u);
    Find("Home")->GetComponent<SignalManager>()->ShowGreen();
    Run(0.1);
    EXPECT_EQ(Text("SignalRepeaterText"), "Signal GREEN");
    EXPECT_EQ(Find("SignalRepeaterLamp")->GetComponent<engine::Image>()->Colour(), engine::Vec4(0.20f, 0.90f, 0.35f, 1.0f));
    DriveTo(620.0f, 0.8f);
    EXPECT_EQ(RunRecord::instance->redSignalsPassed, 0);
}

TEST_F(DriverAids, TheLimitShowsFromItsWarningBoardAndTurnsRedWhileTheTrainIsOverIt) {
    Start();
    // The boards stand beside the line at the limit and 300 m before it, facing the driver.
    const TrackPath line = ParseLevelData(kLine, "Aids.json").level->MainLine();
    for (const auto& [name, at] : {std::pair{"SpeedLimit", 900.0f}, std::pair{"SpeedWarning", 600.0f}}) {
        const engine::Vec3 p = Find(name)->GetTransform().Position();
        EXPECT_NEAR(glm::length(p - line.Beside(at, -3.0f)), 0.0f, 0.01f) << name;
    }
    Find("Home")->GetComponent<SignalManager>()->ShowGreen();
    DriveTo(590.0f, 0.9f);
    EXPECT_FALSE(Shown("SpeedLimitSign"));
    DriveTo(700.0f, 0.9f);
    ASSERT_NO_FATAL_FAILURE(ExpectSign("60", "", 900.0f));
    // Coming in too fast: past the board the sign and the read-out turn red.
    DriveTo(905.0f, 0.9f);
    ASSERT_GT(TrainManager::instance->speed, 60);
    EXPECT_EQ(Text("SpeedLimitAhead"), "");
    const engine::Vec4 red(0.92f, 0.16f, 0.12f, 1.0f);
    EXPECT_EQ(Find("SpeedLimitFace")->GetComponent<engine::Image>()->Colour(), red);
    EXPECT_EQ(Find("Speed_text")->GetComponent<engine::Text>()->Colour(), red);
    EXPECT_EQ(RunRecord::instance->limitOvershoots, 1);
    EXPECT_GT(RunRecord::instance->worstOvershoot, 5);
    // Under it again, the sign is white; past the limit's end (and the train's length) it goes.
    controls_->BrakePressed();
    Run(8.0);
    controls_->BrakeReleased();
    Run(0.1);
    ASSERT_LE(TrainManager::instance->speed, 60);
    EXPECT_EQ(Find("SpeedLimitFace")->GetComponent<engine::Image>()->Colour(), engine::Vec4(0.97f, 0.97f, 0.95f, 1.0f));
    EXPECT_EQ(Find("Speed_text")->GetComponent<engine::Text>()->Colour(), engine::Vec4(1.0f));
    DriveTo(1200.0f, 0.5f);
    EXPECT_FALSE(Shown("SpeedLimitSign"));
    EXPECT_EQ(RunRecord::instance->limitOvershoots, 1);
}

TEST_F(DriverAids, AnOverspeedPointIsPostedAsA150LimitWithItsWarningBoard) {
    // Passing the overspeed point over 150 applies the emergency brake: the point has
    // its board and its warning board 300 m before, and the sign beside the read-out
    // gives it from there; its emergency brake is counted once, as an emergency brake.
    Start(R"({"name": "Aids", "levelTime": 600,
      "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 2100}]},
      "train": {"front": 60},
      "endStation": {"at": 1900, "length": 120, "side": "left", "name": "Far"},
      "triggers": [{"name": "OverspeedTrigger", "at": 1500, "length": 6}]})");
    const TrackPath line = ParseLevelData(kLine, "Aids.json").level->MainLine();
    // The point is the trigger's 6 m centred on 1500 m: its board stands where it begins.
    for (const auto& [name, at] : {std::pair{"SpeedLimit", 1497.0f}, std::pair{"SpeedWarning", 1197.0f}}) {
        const engine::GameObject* board = Find(name);
        ASSERT_NE(board, nullptr) << name;
        EXPECT_NEAR(glm::length(board->GetTransform().Position() - line.Beside(at, -3.0f)), 0.0f, 0.01f) << name;
    }
    DriveTo(1190.0f, 1.0f);
    EXPECT_FALSE(Shown("SpeedLimitSign"));
    DriveTo(1220.0f, 1.0f);
    ASSERT_NO_FATAL_FAILURE(ExpectSign("150", "", 1497.0f));
    // The last metres before the board give no way to it ("in 0 m").
    DriveTo(1494.0f, 1.0f);
    ASSERT_LT(stop_->Front(), 1497.0f);
    EXPECT_EQ(Text("SpeedLimitAhead"), "");
    ASSERT_GT(TrainManager::instance->speed, 150);
    EXPECT_EQ(RunRecord::instance->emergencyBrakes, 0);
    DriveTo(1510.0f, 1.0f);
    EXPECT_TRUE(controls_->isEmergencyBraking);
    EXPECT_EQ(RunRecord::instance->emergencyBrakes, 1);
    EXPECT_EQ(RunRecord::instance->limitOvershoots, 0);
    EXPECT_EQ(RunRecord::instance->worstOvershoot, 0);
}

TEST_F(DriverAids, OfTwoLimitsComingTheSignGivesTheLowerOneEvenBehindAnOverspeedPoint) {
    // The 150 of an overspeed point at 1500 m comes first; the 60 at 1600 m is the one to brake for.
    Start(R"({"name": "Aids", "levelTime": 600,
      "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 2100}]},
      "train": {"front": 60},
      "endStation": {"at": 1900, "length": 120, "side": "left", "name": "Far"},
      "speedLimits": [{"from": 1600, "to": 1700, "speed": 60}],
      "triggers": [{"name": "OverspeedTrigger", "at": 1500, "length": 6}]})");
    DriveTo(1320.0f, 0.8f);
    ASSERT_NO_FATAL_FAILURE(ExpectSign("60", "", 1600.0f));
}

TEST_F(DriverAids, ASharpCurvesLimitSaysSoAndATrainFarOverItIsThrownFromTheCurve) {
    // At lever 0.7 (about 120 into the curve, which the rails alone would hold).
    Start(kSharpCurve);
    DriveTo(700.0f, 0.7f);
    ASSERT_NO_FATAL_FAILURE(ExpectSign("60", "sharp curve\n", 860.0f));
    // Far over the limit on the straight before the curve: nothing yet but the red sign.
    DriveTo(880.0f, 0.7f);
    ASSERT_GT(TrainManager::instance->speed, 60 + SpeedLimitWatch::kThrowMargin);
    EXPECT_EQ(Text("SpeedLimitAhead"), "sharp curve");
    EXPECT_FALSE(controls_->LF_PopUp->ActiveSelf());
    // In the curve the train is thrown over and the failed card says why.
    DriveTo(940.0f, 0.7f, 10.0);
    for (int f = 0; f < 60 * 3; ++f) Run(1.0 / 60.0);
    ASSERT_TRUE(controls_->LF_PopUp->ActiveSelf());
    EXPECT_EQ(Text("LF_Reason"), LevelManager::kCurveReason);
    EXPECT_TRUE(TrainManager::instance->IsHit());
    const auto* watch = TrainManager::instance->GetGameObject().GetComponent<DerailWatch>();
    EXPECT_GT(watch->TiltMax(), DerailWatch::kMaxTiltDegrees) << "the cars should lie on their sides";
}

TEST_F(DriverAids, ADriverWhoFollowsTheScreenKeepsToASharpCurvesLimitAndTakesTheCurve) {
    // Even one who keeps to no other limit: the sign says the curve will throw the train.
    Start(kSharpCurve);
    HintDriver::Switch(engine_, 0.9f);
    int fastest = 0;
    each_ = [&] {
        if (stop_->Front() > 900.0f && stop_->Front() < 980.0f) fastest = std::max(fastest, TrainManager::instance->speed);
    };
    for (int f = 0; f < 60 * 120 && stop_->Front() < 1100.0f; ++f) {
        Run(1.0 / 60.0);
        each_();
    }
    EXPECT_GE(stop_->Front(), 1100.0f);
    EXPECT_FALSE(controls_->LF_PopUp->ActiveSelf());
    EXPECT_GT(fastest, 30);
    EXPECT_LE(fastest, 60 + SpeedLimitWatch::kOvershootMargin);
}

TEST_F(DriverAids, TheWayIsNamedWithoutABlinkFromItsFirstShowingToTheJunction) {
    // The guidance comes up at a distance that grows with the speed, which sways
    // a little from frame to frame: once up it stays up until the junction.
    Start();
    Find("Home")->GetComponent<SignalManager>()->ShowGreen();
    float firstShown = 0.0f;
    int hidden = 0;
    bool was = false;
    each_ = [&] {
        const bool now = Shown("RouteGuidance");
        if (now && firstShown == 0.0f) firstShown = stop_->Front();
        if (was && !now) ++hidden;
        was = now;
    };
    DriveTo(1290.0f, 0.9f);
    EXPECT_GT(firstShown, 0.0f) << "never named";
    EXPECT_LT(firstShown, 1300.0f - RouteGuidance::kShowFrom + 1.0f);
    EXPECT_EQ(hidden, 0) << "the way went and came back after it was first named at " << firstShown << " m";
}

TEST_F(DriverAids, OnASidingTheWrongLineNoticeReplacesTheStationGuidance) {
    Start();
    Find("Home")->GetComponent<SignalManager>()->ShowGreen();
    // Before the junction the way is named; the siding is not it.
    DriveTo(1000.0f, 0.7f);
    ASSERT_TRUE(Shown("RouteGuidance"));
    EXPECT_EQ(Text("RouteGuidanceText"), "Far:\nkeep straight");
    EXPECT_TRUE(Shown("NextStation"));
    Tap("TurnLeftBtn");
    DriveTo(1330.0f, 0.5f);
    // A few metres onto the siding the notice is up and the station's read-outs are gone.
    for (int f = 0; f < 60 * 20 && !Shown("WrongLineNotice"); ++f) Run(1.0 / 60.0);
    ASSERT_TRUE(Shown("WrongLineNotice"));
    const std::string line = Text("WrongLineText");
    ASSERT_EQ(line.rfind("Wrong line: this siding ends in ", 0), 0u) << line;
    const float left = static_cast<float>(std::atof(line.c_str() + 32));
    EXPECT_GT(left, 200.0f);
    EXPECT_LT(left, 340.0f);
    EXPECT_FALSE(Shown("NextStation"));
    EXPECT_FALSE(Shown("StopBar"));
    EXPECT_FALSE(Shown("RouteGuidance"));
    EXPECT_FALSE(Shown("SignalRepeater"));
}

TEST_F(DriverAids, TheTracksideCameraKeepsAwayFromARedSignalAndGivesTheCabViewBack) {
    Start();
    controls_->CameraCheck();  // the cab view
    ASSERT_TRUE(controls_->ShowsCab());
    engine::GameObject* effect = Find("CameraEffect");
    bool ranFarFromTheSignal = false;
    bool ranNearTheSignal = false;
    each_ = [&] {
        if (!effect->ActiveSelf()) return;
        (stop_->Front() < 450.0f ? ranFarFromTheSignal : ranNearTheSignal) = true;
    };
    DriveTo(430.0f, 0.8f);
    EXPECT_TRUE(ranFarFromTheSignal);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_TRUE(controls_->ShowsCab()) << "the cab view comes back after the effect";
    // At 560 m the train must brake for the red signal at 600 m: no effect, and the cab stays.
    controls_->MoveLiveLever(0.5f);
    DriveTo(570.0f, 0.5f);
    EXPECT_FALSE(ranNearTheSignal);
    EXPECT_TRUE(controls_->ShowsCab());
}

TEST_F(DriverAids, TheLevelStandsStillWhileThePhoneIsHeldUpright) {
    Start();
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    DriveTo(200.0f, 0.7f);
    const std::string clock = Text("Time_text");
    const float front = stop_->Front();
    *screen = engine::Screen{390, 844};
    Run(10.0);
    EXPECT_EQ(Text("Time_text"), clock);
    EXPECT_NEAR(stop_->Front(), front, 0.5f);
    // Turned back, it goes on by itself.
    *screen = engine::Screen{844, 390};
    Run(2.0);
    EXPECT_GT(stop_->Front(), front + 5.0f);
    // Paused by the player first, turning the phone leaves it paused under the pause card.
    controls_->OnClick("PauseBtn");
    Run(0.5);
    *screen = engine::Screen{390, 844};
    Run(1.0);
    *screen = engine::Screen{844, 390};
    Run(1.0);
    EXPECT_EQ(engine_.Clock().TimeScale(), 0.0);
    EXPECT_TRUE(controls_->PausePopUp->ActiveSelf());
}

}  // namespace
