// The Level1 scene as built from its data: every object the automation
// contract and the game's components name, the nine trains, the touch sizes,
// the keyboard, the autopilot's plan, and a level whose data is broken.

#include <gtest/gtest.h>

#include <string>

#include "LevelSceneFixture.h"
#include "core/SceneIds.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/kit/LevelFile.h"
#include "level/LocomotiveTuning.h"
#include "scenes/level/LevelWorld.h"

namespace level_test {

using engine::GameObject;
using game::TrainController;
using game::TrainManager;

// Find also returns inactive objects, so the long list covers the closed pop-ups and the dashboard
// along with what is on screen. EXPECT rather than ASSERT in the loop lets one run report each
// missing name.
TEST_F(LevelSceneFixture, EveryNamedControlPopUpAndTriggerIsThere) {
    Load();
    Run(0.1);
    for (const char* name :
         {"scrollbar", "Dashboard_Scrollbar", "Rev_DriveBtn", "Rev_DriveDashboardBtn", "BrakeBtn", "HornBtn", "LightBtn",
          "CameraBtn", "OpenDoorBtn", "CloseDoorBtn", "TurnLeftBtn", "TurnNoneBtn", "TurnRightBtn", "TurnLever", "PauseBtn",
          "pResume", "pRestart", "pHome", "pSound", "Retry", "LC_Home", "LF_Home", "Next", "Watch Video", "PausePopUp",
          "LC_PopUp", "LF_PopUp", "GameUI", "Dashboard", "Speed_text", "Time_text", "speedNeedle", "LC_Distance",
          "LC_Score", "LC_TotalScore", "LF_Distance", "LF_Score", "LF_TotalScore", "OverspeedTrigger", "CamEffectTrigger",
          "CamEffectTriggerOFF", "Main Camera", "CamPos", "DriverPos", "SidePos", "TopPos", "CameraEffect", "BufferStop"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    // These exist from the start but are switched off by their own flag. ActiveSelf reads that
    // flag alone, so a switched-off parent would not satisfy the check.
    for (const char* popUp : {"PausePopUp", "LC_PopUp", "LF_PopUp", "Dashboard", "CameraEffect"}) {
        EXPECT_FALSE(Find(popUp)->ActiveSelf()) << popUp;
    }
    EXPECT_TRUE(Find("GameUI")->ActiveInHierarchy());
    GameObject* station = Find(game::TriggerNames::kEndStation);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->Tag(), "EndStation");
    ASSERT_NE(station->GetComponent<engine::Collider>(), nullptr);
    // The station and the overspeed zone have to be triggers and the buffer stop must not be one.
    // The tags are checked as exact strings, so renaming one means changing it here too.
    EXPECT_TRUE(station->GetComponent<engine::Collider>()->IsTrigger());
    EXPECT_TRUE(Find("OverspeedTrigger")->GetComponent<engine::Collider>()->IsTrigger());
    EXPECT_EQ(Find("BufferStop")->Tag(), "Obstacle");
    EXPECT_FALSE(Find("BufferStop")->GetComponent<engine::Collider>()->IsTrigger());
    // The controller holds the widgets under the names the scripts use.
    TrainController* c = TrainController::instance.Get();
    ASSERT_NE(c, nullptr);
    // Compares addresses, not names: the controller must point at the very object in the scene, so
    // a second widget with the same name would not pass.
    EXPECT_EQ(&c->scrollbar->GetGameObject(), Find("scrollbar"));
    EXPECT_EQ(c->LC_PopUp, Find("LC_PopUp"));
    // Run(0.1) steps 0.1 * 60 + 0.5 = 6.5, cut to 6 frames, and the clock text must still read 2
    // min 30 s after them. A new time for Level1 has to be matched here.
    EXPECT_EQ(c->Time_text->GetText(), "Time 02:30");
}

TEST_F(LevelSceneFixture, TheChosenLocomotiveOfNineRunsAndTheOthersStayInactive) {
    // Set before Load, because the level is built for the locomotive selected at that moment.
    game::GameEnums::i_CurrentTrainSelected = 5;
    Load();
    Run(0.1);
    TrainController* c = TrainController::instance.Get();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->trains.size(), 9u);
    // Indices count from 0, so 5 is the sixth locomotive. Comparing with i == 5 checks both sides
    // at once: that one is active and the other eight are not.
    for (size_t i = 0; i < c->trains.size(); ++i) EXPECT_EQ(c->trains[i]->ActiveSelf(), i == 5) << i;
    TrainManager* train = TrainManager::instance.Get();
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(train->GetTransform().IsChildOf(c->trains[5]->GetTransform()));
    EXPECT_EQ(train->GetGameObject().Tag(), "Engine");
    // The chosen locomotive's own tuning: its driven wheels, their size and the masses.
    const game::LocomotiveTuning tuning = game::TuningOf(5);
    // The size is asserted first so that the loop below cannot pass on an empty or short wheel
    // list.
    ASSERT_EQ(train->wheelBody.size(), static_cast<size_t>(tuning.DrivenWheels()));
    EXPECT_GT(tuning.DrivenWheels(), 4) << "more driven wheels than the first locomotive";
    for (engine::Rigidbody* wheel : train->wheelBody) {
        EXPECT_FLOAT_EQ(wheel->Mass(), tuning.wheelMass);
        EXPECT_FLOAT_EQ(wheel->GetGameObject().GetComponent<engine::CylinderCollider>()->Radius(), tuning.wheelRadius);
        // A wheel's centre stands one radius above the surface it rolls on, so with the rail top
        // at height 0 its y equals the radius. The 2 cm leave room for the physics to settle.
        EXPECT_NEAR(wheel->Position().y, tuning.wheelRadius, 0.02f) << "on the rails";
    }
    EXPECT_FLOAT_EQ(train->GetGameObject().GetComponent<engine::Rigidbody>()->Mass(), tuning.bodyMass);
    EXPECT_EQ(train->_walkers.size(), 6u);
    EXPECT_NE(train->Light, nullptr);
    EXPECT_FALSE(train->Light->ActiveSelf());
}

TEST_F(LevelSceneFixture, SceneryIsPlacedAsTheDataAsks) {
    Load();
    Run(0.05);
    size_t trees = 0;
    for (const char* kind : {"Firs", "Broadleaves"}) {
        GameObject* g = Find(kind);
        ASSERT_NE(g, nullptr) << kind;
        // Only the sum over both kinds is fixed, so the split between them may change freely. The
        // trunks are one shared set, hence the same 320 below.
        trees += g->GetComponent<engine::InstancedMeshRenderer>()->Count();
    }
    EXPECT_EQ(trees, 320u);
    EXPECT_EQ(Find("Trunks")->GetComponent<engine::InstancedMeshRenderer>()->Count(), 320u);
    // A sleeper every 0.75 m along the line and the lead-in behind it.
    EXPECT_GT(Find("Sleepers")->GetComponent<engine::InstancedMeshRenderer>()->Count(), 1800u);
    EXPECT_NE(Find("House8"), nullptr);
    EXPECT_NE(Find("Road3"), nullptr);
    EXPECT_NE(Find("EndStationPlatform"), nullptr);
}

TEST_F(LevelSceneFixture, EveryControlIsAtLeastATouchTargetWide) {
    Load();
    Run(0.1);
    std::vector<engine::Selectable*> controls;
    engine_.Scenes().ActiveScene()->CollectObjectsOfType(controls, true);
    // Guards the loop, which would pass without checking anything if no controls were collected.
    ASSERT_GT(controls.size(), 20u);
    for (engine::Selectable* s : controls) {
        auto* rect = s->GetGameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << s->Name();
        const engine::Vec2 size = rect->RectSize();
        // Width and height are checked separately, so a control of 60 by 40 fails on its height.
        EXPECT_GE(size.x, 48.0f) << s->Name();
        EXPECT_GE(size.y, 48.0f) << s->Name();
    }
}

TEST_F(LevelSceneFixture, KeysWorkTheLeverBrakeAndCamera) {
    Load();
    Run(0.1);
    TrainController* c = TrainController::instance.Get();
    ASSERT_NE(c, nullptr);
    // An injected key stays down until it is released, so W is held for 60 frames and the lever
    // climbs to about 0.6.
    input_->InjectKey(engine::Key::W, true);
    Run(1.0);
    input_->InjectKey(engine::Key::W, false);
    Run(0.1);
    // Read six frames after the release, so this also shows that the lever stays where the key
    // left it.
    EXPECT_NEAR(c->scrollbar->Value(), 0.6f, 0.05f);
    input_->InjectKey(engine::Key::Space, true);
    Run(0.1);
    EXPECT_TRUE(c->isBraking);
    EXPECT_FLOAT_EQ(c->scrollbar->Value(), 0.0f);  // braking throws the lever back
    input_->InjectKey(engine::Key::Space, false);
    Run(0.1);
    EXPECT_FALSE(c->isBraking);
    input_->InjectKey(engine::Key::C, true);
    Run(0.05);
    input_->InjectKey(engine::Key::C, false);
    Run(0.05);
    // C was down for three frames, yet the count is 1: a press steps the camera once, however long
    // it is held.
    EXPECT_EQ(c->camCount, 1);
    EXPECT_TRUE(Find("Dashboard")->ActiveInHierarchy());
    EXPECT_FALSE(Find("GameUI")->ActiveInHierarchy());
}

TEST_F(LevelSceneFixture, AutopilotPlansToSlowDownIntoTheStationAndStop) {
    // Has to be set before Load, since the pilot takes its initial state from this flag when the
    // level is built.
    game::Autopilot::requested = true;
    Load();
    Run(0.1);
    auto* pilot = engine_.Scenes().FindObjectOfType<game::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(pilot->Enabled());
    // Distances along the line are taken relative to the stop point, so the checks below survive a
    // moved station.
    const float stop = pilot->StopPoint();
    EXPECT_FLOAT_EQ(pilot->TargetSpeed(100.0f), game::Autopilot::kCruiseSpeed);
    // Curve of 350 m from 300 m on: slower than cruising, but not to a crawl.
    EXPECT_LT(pilot->TargetSpeed(320.0f), game::Autopilot::kCruiseSpeed);
    EXPECT_GT(pilot->TargetSpeed(320.0f), 20.0f);
    EXPECT_LT(pilot->TargetSpeed(stop - 20.0f), pilot->TargetSpeed(stop - 200.0f));
    // Past the stop point the target is exactly zero, so an overrun never makes the pilot pull
    // away again.
    EXPECT_FLOAT_EQ(pilot->TargetSpeed(stop + 1.0f), 0.0f);
    // Switch acts on the pilot in the loaded level and on the static request together; both are
    // checked.
    game::Autopilot::Switch(engine_, false);
    EXPECT_FALSE(pilot->Enabled());
    EXPECT_FALSE(game::Autopilot::requested);
}

TEST_F(LevelSceneFixture, ScriptCommandSwitchesTheAutopilot) {
    Load();
    Run(0.1);
    auto* pilot = engine_.Scenes().FindObjectOfType<game::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // The pilot is present even when not requested, only disabled, so the command has something to
    // enable.
    EXPECT_FALSE(pilot->Enabled());
    engine::ScriptRunner runner;
    game::RegisterAutopilotCommand(runner);
    ASSERT_TRUE(runner.Load("autopilot on\n"));
    runner.RunFrame(engine_, 1.0 / 60.0);
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.FailedRun());
    EXPECT_TRUE(pilot->Enabled());
    // The choice holds for the next level built.
    EXPECT_TRUE(game::Autopilot::requested);
    Run(3.0);
    // The lever has moved, which shows that the pilot really drives and is not merely enabled.
    EXPECT_GT(TrainController::instance->scrollbar->Value(), 0.5f);

    engine::ScriptRunner wrong;
    game::RegisterAutopilotCommand(wrong);
    // Loading accepts the bad argument; it is refused only when the command runs, so the failure
    // is looked for after RunFrame.
    ASSERT_TRUE(wrong.Load("autopilot maybe\n"));
    wrong.RunFrame(engine_, 1.0 / 60.0);
    EXPECT_TRUE(wrong.FailedRun());
    EXPECT_NE(wrong.FailureMessage().find("'on' or 'off'"), std::string::npos) << wrong.FailureMessage();
    // A refused command leaves the earlier choice as it was.
    EXPECT_TRUE(pilot->Enabled());
}

TEST_F(LevelSceneFixture, TheTrainsBlastEffectPuffsAndGoes) {
    Load();
    Run(0.1);
    TrainManager* train = TrainManager::instance.Get();
    ASSERT_NE(train, nullptr);
    train->BlastEffect(train->GetTransform().Position());
    Run(0.1);
    GameObject* blast = engine_.Scenes().Find("Explosion");
    ASSERT_NE(blast, nullptr);
    // Being a child of the train, the puff moves along with it.
    EXPECT_TRUE(blast->GetTransform().IsChildOf(train->GetTransform()));
    Run(2.0);
    // The effect has to remove itself: it is there after 0.1 s and gone 2 s later.
    EXPECT_EQ(engine_.Scenes().Find("Explosion"), nullptr);
}

TEST_F(LevelSceneFixture, BrokenLevelDataIsReportedAndShownInsteadOfCrashing) {
    // Registered under the path of the real level before Load, so the scene is built from this
    // text, which has a track but no end station.
    engine_.GetResources().RegisterText("levels/Level1.json", R"({"track": {"segments": [{"straight": 100}]}})");
    // The capture must exist before Load, because the error is logged while the scene is being
    // built.
    engine::LogCapture log;
    Load();
    Run(0.1);
    EXPECT_EQ(log.Count("levels/Level1.json: endStation: is missing"), 1);
    GameObject* message = engine_.Scenes().Find("LevelError");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<engine::Text>()->GetText().find("endStation: is missing"), std::string::npos);
    // Loading still succeeds, but the scene has no controller, so code that runs in any scene must
    // allow for a null instance.
    EXPECT_EQ(TrainController::instance.Get(), nullptr);
}

TEST_F(LevelSceneFixture, FullThrottleRunsTheTrainAlongTheLine) {
    Load();
    Run(0.1);
    TrainController* c = TrainController::instance.Get();
    ASSERT_NE(c, nullptr);
    c->scrollbar->SetValue(1.0f);
    Run(12.0);
    TrainManager* train = TrainManager::instance.Get();
    ASSERT_NE(train, nullptr);
    const engine::Vec3 p = train->GetGameObject().GetComponent<engine::Rigidbody>()->Position();
    // The line is parsed afresh from the level data, so the train's position is measured against
    // the data and not against what the scene built.
    const game::TrackPath path = game::ParseLevelData(*engine_.GetResources().LoadText("levels/Level1.json"), "Level1").level->MainLine();
    EXPECT_LT(path.DistanceTo(p), 0.5f);
    // Project gives the distance along the line, DistanceTo the distance away from it: the train
    // must have got far while staying within half a metre of the track.
    EXPECT_GT(path.Project(p), 180.0f);
    // This is the read-out, not metres per second: 100 corresponds to 20 m/s.
    EXPECT_GE(train->speed, 100);
}

}  // namespace level_test
