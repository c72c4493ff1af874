// The driver controls: needle, gear pictures, headlight, camera views and the
// two layouts, turn choice and turn lever, brake, doors, the pop-up buttons with
// the pause delay, and the rewarded video.

#include <gtest/gtest.h>

#include <string>

#include "level/InputAxisScrollbar.h"
#include "level/LevelRulesFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "waypoints/WaypointWalker.h"

namespace level_test {
namespace {

using game::GameEnums;
using game::TrainController;

// Drives a running level the way the player does: the tests call the control handlers or move the
// levers, let frames pass, and then read the result from the train, the screen objects, the clock
// or the scene list. Whatever a handler changes itself can be checked right after the call, while
// values copied from lever to train, the needle and the delayed pause need frames first. The
// fixture's StartLevel builds the complete scene and returns the Level record that holds its
// objects. Tests that need a partial scene call the Build functions themselves, and tests that
// load the scene again must clear that record before building anew.
class TrainControllerTest : public LevelRulesFixture {};

TEST_F(TrainControllerTest, StartActivatesOnlyTheChosenLocomotiveAndEnablesTheCamera) {
    // The controls come first because each locomotive is then added to the controller's own list,
    // and its place in that list is what the selection index refers to.
    BuildControls();
    // Each locomotive gets its own Level record, so building the next one does not overwrite the
    // pointers to the one before.
    Level trains[3];
    for (int i = 0; i < 3; ++i) {
        BuildLocomotive("Train" + std::to_string(i), trains[i]);
        level_.controls->trains.push_back(trains[i].trainObject);
    }
    BuildCamera();
    // The selection counts from 0, so 2 means the third locomotive. It has to be set before the
    // first frame, in which the controller makes its choice.
    GameEnums::i_CurrentTrainSelected = 2;
    Frames(2);
    EXPECT_FALSE(trains[0].trainObject->ActiveSelf());
    EXPECT_FALSE(trains[1].trainObject->ActiveSelf());
    EXPECT_TRUE(trains[2].trainObject->ActiveSelf());
    // Three locomotives were built, but the shared instance must end up as the one left active,
    // since the controls reach the train through it.
    EXPECT_EQ(game::TrainManager::instance.Get(), trains[2].train);
    EXPECT_EQ(TrainController::instance.Get(), level_.controls);
    EXPECT_TRUE(level_.orbit->Enabled());
}

// Up to the dial's top (180) the needle turns to 180 − speed; faster, it stays pegged at the top.
TEST_F(TrainControllerTest, NeedleTurnsTo180MinusSpeedInWholeDegrees) {
    Level& l = StartLevel();
    const struct {
        float wheelSpeed;
        // The wheel speed is cut to a whole number and multiplied by 5 before it reaches the dial.
        // 12.9 becomes 12, then 60, and the needle stands at 180 − 60 = 120. 39 gives 195, beyond
        // the dial, so the angle stays at 0 and does not turn negative.
        float degrees;
    } cases[] = {{0.0f, 180.0f}, {12.9f, 120.0f}, {36.0f, 0.0f}, {2.5f, 170.0f}, {40.0f, 0.0f}, {39.0f, 0.0f}};
    for (const auto& c : cases) {
        SetWheelSpeed(c.wheelSpeed);
        Frames(2);  // the needle follows in the next fixed step
        EXPECT_NEAR(ScreenAngle(l.controls->speedNeedle->GetTransform()), c.degrees, 0.01f) << c.wheelSpeed;
    }
}

// The gear is reverse while at least one of the two toggles is on, and forward only when both are
// off. Both pictures are changed together, so the view that is hidden at the moment is already
// right when it appears.
TEST_F(TrainControllerTest, GearFollowsEitherToggleAndSwapsThePictures) {
    Level& l = StartLevel();
    TrainController& c = *l.controls;
    auto picture = [](engine::Toggle* t) { return t->GetGameObject().GetComponent<engine::Image>()->GetSprite(); };

    c.Rev_DriveBtn->SetIsOn(true);
    // The test calls the handler itself after each toggle change; it reads the state of both
    // toggles and does not simply flip the gear.
    c.ToggleGear();
    EXPECT_TRUE(l.train->isReverse);
    EXPECT_TRUE(l.revCam->ActiveSelf());
    // The picture shows the gear that the next press would select: in reverse it is the drive
    // picture, in forward the reverse picture.
    EXPECT_EQ(picture(c.Rev_DriveBtn), driveSprite_);
    EXPECT_EQ(picture(c.Rev_DriveDashboardBtn), driveSpriteDashboard_);

    // Into the cab view, cab toggle on and off again: the normal toggle still holds reverse.
    c.CameraCheck();
    c.Rev_DriveDashboardBtn->SetIsOn(true);
    c.ToggleGear();
    c.Rev_DriveDashboardBtn->SetIsOn(false);
    c.ToggleGear();
    EXPECT_TRUE(l.train->isReverse);
    EXPECT_TRUE(l.revCam->ActiveSelf());

    c.Rev_DriveBtn->SetIsOn(false);
    c.ToggleGear();
    EXPECT_FALSE(l.train->isReverse);
    EXPECT_FALSE(l.revCam->ActiveSelf());
    EXPECT_EQ(picture(c.Rev_DriveBtn), reverseSprite_);
    EXPECT_EQ(picture(c.Rev_DriveDashboardBtn), reverseSpriteDashboard_);
}

// Each call flips the light, and the first one switches it on. Five calls in a row show that the
// state kept by the controller and the lamp object do not drift apart.
TEST_F(TrainControllerTest, HeadlightAlternatesStartingWithOn) {
    Level& l = StartLevel();
    const bool expected[] = {true, false, true, false, true};
    for (bool on : expected) {
        l.controls->LightCheck();
        EXPECT_EQ(l.light->ActiveSelf(), on);
    }
}

TEST_F(TrainControllerTest, CameraViewsCycleAndOnlyTheCabViewShowsTheDashboard) {
    Level& l = StartLevel();
    TrainController& c = *l.controls;
    // The level starts in view 0, so the first call leads to the cab view 1. The list runs once
    // round and one step further to cover the wrap from 3 back to 0.
    const int views[] = {1, 2, 3, 0, 1};
    for (int view : views) {
        c.CameraCheck();
        EXPECT_EQ(c.camCount, view);
        EXPECT_EQ(c.Dashboard->ActiveSelf(), view == 1);
        // The dashboard and the normal layout exclude each other: in each view exactly one of them
        // is active.
        EXPECT_EQ(c.GameUI->ActiveSelf(), view != 1);
    }
    c.camCount = 7;  // anything of 3 or more leads to view 0
    c.CameraCheck();
    EXPECT_EQ(c.camCount, 0);
}

// There are two levers but one speed. Going into the cab copies the normal lever to the cab lever,
// and from then on the copying runs the other way, each frame, until the cab is left.
TEST_F(TrainControllerTest, CabLeverTakesOverTheNormalLever) {
    Level& l = StartLevel();
    TrainController& c = *l.controls;
    c.scrollbar->SetValue(0.6f);
    c.CameraCheck();
    // Without this copy the train would jump to whatever value the cab lever had when it was last
    // used.
    EXPECT_FLOAT_EQ(c.Dashboard_Scrollbar->Value(), 0.6f);

    c.Dashboard_Scrollbar->SetValue(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(c.scrollbar->Value(), 0.3f);
    // The train gets the cab value in the same frame as the normal lever, so a single frame is
    // enough here.
    EXPECT_FLOAT_EQ(l.train->speedSlider, 0.3f);

    c.CameraCheck();  // out of the cab: the cab lever no longer drives
    c.Dashboard_Scrollbar->SetValue(0.9f);
    Frames(1);
    EXPECT_FLOAT_EQ(c.scrollbar->Value(), 0.3f);
}

TEST_F(TrainControllerTest, TheLiveLeverAndGearAreTheOnesOnScreen) {
    Level& l = StartLevel();
    TrainController& c = *l.controls;
    struct Case {
        bool cab;
        float asked;
        // Requests outside 0 to 1 are limited to the nearer end: 1.7 is taken as 1.0 and −0.5 as
        // 0.0. The call still reports success for them.
        float taken;
    };
    const Case cases[] = {{false, 0.4f, 0.4f}, {false, 1.7f, 1.0f}, {true, 0.25f, 0.25f}, {true, -0.5f, 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.cab ? "cab " : "normal ") + std::to_string(k.asked));
        if (c.ShowsCab() != k.cab) {
            // CameraCheck moves on by one view, so the counter is set to the view before the
            // wanted one: 0 leads into the cab (1), and 1 leads out of it (2).
            c.camCount = k.cab ? 0 : 1;
            c.CameraCheck();
        }
        // A wrong view here would make the checks below compare the wrong lever, so the test stops
        // at once.
        ASSERT_EQ(c.ShowsCab(), k.cab);
        engine::Scrollbar* shown = k.cab ? c.Dashboard_Scrollbar : c.scrollbar;
        EXPECT_EQ(c.LiveLever(), shown);
        EXPECT_EQ(c.LiveGear(), k.cab ? c.Rev_DriveDashboardBtn : c.Rev_DriveBtn);
        EXPECT_TRUE(c.MoveLiveLever(k.asked));
        EXPECT_FLOAT_EQ(shown->Value(), k.taken);
        Frames(1);
        EXPECT_FLOAT_EQ(l.train->speedSlider, k.taken);  // the lever on screen drives the train
    }
    // A lever that cannot be used does not move.
    c.Dashboard_Scrollbar->SetInteractable(false);
    // The lever still stands at 0 from the last case, where −0.5 was limited, so the refusal shows
    // both in the return value and in the unchanged position.
    EXPECT_FALSE(c.MoveLiveLever(0.9f));
    EXPECT_FLOAT_EQ(c.Dashboard_Scrollbar->Value(), 0.0f);
}

TEST_F(TrainControllerTest, PopUpShownWhileAnyOfTheThreeIsOpen) {
    Level& l = StartLevel();
    TrainController& c = *l.controls;
    EXPECT_FALSE(c.IsPopUpShown());
    // Each pop-up is closed again before the next one opens, so every positive answer is due to
    // that pop-up alone.
    for (engine::GameObject* popUp : {c.PausePopUp, c.LC_PopUp, c.LF_PopUp}) {
        popUp->SetActive(true);
        EXPECT_TRUE(c.IsPopUpShown()) << popUp->Name();
        popUp->SetActive(false);
    }
    EXPECT_FALSE(c.IsPopUpShown());
}

TEST_F(TrainControllerTest, TurnButtonsKeepTheirChoice) {
    Level& l = StartLevel();
    EXPECT_EQ(l.controls->turnVal, 0);
    l.controls->TurnLeft();
    // The choice must outlast the press: a controller that cleared it every frame would be back at
    // 0 after these three.
    Frames(3);
    EXPECT_EQ(l.controls->turnVal, -1);
    l.controls->TurnRight();
    EXPECT_EQ(l.controls->turnVal, 1);
    l.controls->TurnNone();
    EXPECT_EQ(l.controls->turnVal, 0);
}

// The turn lever rests in the middle at 0.5; the upper side means right (1) and the lower side
// left (−1). The picture has one fixed tilt for each side: 0.8 and 1.0 give the same angle.
TEST_F(TrainControllerTest, TurnLeverChoosesWhileHeldAndTiltsItsPicture) {
    Level& l = StartLevel();
    GameObject* leverObject = Scene().CreateObject("TurnLever");
    auto* lever = leverObject->AddComponent<engine::Scrollbar>();
    auto* axis = leverObject->AddComponent<game::InputAxisScrollbar>();
    axis->TurnLiver = Scene().CreateObject("TurnLiver", leverObject)->AddComponent<engine::RectTransform>();
    // These two connections carry the lever's events to the axis component: each new value chooses
    // a turn, and letting go brings the lever back to the middle.
    lever->OnValueChanged().AddListener([axis](float v) { axis->HandleInput(v); });
    lever->OnReleased().AddListener([axis] { axis->ResetPointer(); });

    const struct {
        float value;
        int turn;
        float screenDegrees;  // anticlockwise positive
    } cases[] = {{0.8f, 1, -53.13f}, {0.5f, 0, 0.0f}, {0.2f, -1, 53.13f}, {1.0f, 1, -53.13f}};
    for (const auto& c : cases) {
        lever->SetValue(c.value);
        EXPECT_EQ(l.controls->turnVal, c.turn) << c.value;
        float angle = ScreenAngle(axis->TurnLiver->GetTransform());
        // The measured angle may come back as a full-circle value. A tilt to the right then reads
        // 306.87 and becomes −53.13, which can be compared with the signed table.
        if (angle > 180.0f) angle -= 360.0f;
        EXPECT_NEAR(angle, c.screenDegrees, 0.01f) << c.value;
    }
    axis->ResetPointer();  // the release
    // The release has to reset the lever as well as the choice; otherwise the lever would stay
    // tilted while the train goes straight on.
    EXPECT_FLOAT_EQ(lever->Value(), 0.5f);
    EXPECT_EQ(l.controls->turnVal, 0);
}

// Flag and sound change inside the handlers themselves, so no frame passes between a call and its
// checks.
TEST_F(TrainControllerTest, BrakeHoldsAndSoundsUntilReleased) {
    Level& l = StartLevel();
    l.controls->BrakePressed();
    EXPECT_TRUE(l.controls->isBraking);
    EXPECT_TRUE(l.sound->BrakeSource->IsPlaying());
    l.controls->BrakeReleased();
    EXPECT_FALSE(l.controls->isBraking);
    EXPECT_FALSE(l.sound->BrakeSource->IsPlaying());
}

/// Offers StartPeopleWalk and counts the calls.
class WalkCounter : public engine::Component {
public:
    void StartPeopleWalk() { ++walks; }
    // Messages are sent by name, and this table links the name to the method. It is static, so it
    // is built once, shared by all counters, and the returned pointer stays valid.
    const engine::OperationTable* Operations() const override {
        static const engine::OperationTable table =
            std::move(engine::OperationTable::For<WalkCounter>().Add("StartPeopleWalk", &WalkCounter::StartPeopleWalk))
                .Build();
        return &table;
    }
    int walks = 0;
};

engine::Animator* DoorAnimator(GameObject& object) {
    auto* animator = object.AddComponent<engine::Animator>();
    // The train and the passengers share one set of states: the doors use open and close, the
    // figures use walk.
    for (const char* state : {"idle", "open", "close", "walk"}) animator->AddState(engine::AnimatorState{state});
    return animator;
}

TEST_F(TrainControllerTest, OpenDoorAnimatesTheDoorsAndSendsEveryPassengerWalking) {
    Level& l = StartLevel();
    l.train->_anim = DoorAnimator(*l.trainObject);
    std::vector<engine::Animator*> figures;
    for (int i = 0; i < 3; ++i) {
        GameObject* passenger = Scene().CreateObject("Passenger" + std::to_string(i));
        figures.push_back(DoorAnimator(*passenger));
        l.train->_walkers.push_back(passenger->AddComponent<game::WaypointWalker>());
    }
    Frames(1);

    // Capturing starts only now, so the count below holds just the messages that OpenDoor causes
    // and none from the frame before.
    engine::LogCapture log;
    l.controls->OpenDoor();
    EXPECT_EQ(l.train->_anim->CurrentState(), "open");
    EXPECT_EQ(log.Count("has no path"), 3);  // each walker was started (they have no path here)
    for (engine::Animator* figure : figures) EXPECT_EQ(figure->CurrentState(), "walk");
}

// CloseDoor sends StartPeopleWalk to the controller's object and everything below it, not to the
// whole scene. The counter under GameUI covers a child, and the one called Elsewhere covers an
// object outside that tree.
TEST_F(TrainControllerTest, CloseDoorStartsTheWalkersOnAndBelowTheController) {
    Level& l = StartLevel();
    l.train->_anim = DoorAnimator(*l.trainObject);
    GameObject& root = l.controls->GetGameObject();
    auto* own = root.AddComponent<WalkCounter>();
    auto* below = Scene().CreateObject("Figure", l.controls->GameUI)->AddComponent<WalkCounter>();
    auto* elsewhere = Scene().CreateObject("Elsewhere")->AddComponent<WalkCounter>();

    l.controls->CloseDoor();
    EXPECT_EQ(l.train->_anim->CurrentState(), "close");
    EXPECT_EQ(own->walks, 1);
    EXPECT_EQ(below->walks, 1);
    EXPECT_EQ(elsewhere->walks, 0);
}

TEST_F(TrainControllerTest, DoorsWithoutATrainDoNothing) {
    BuildControls();
    auto* own = level_.controls->GetGameObject().AddComponent<WalkCounter>();
    Frames(2);
    // Confirms that there really is no train; otherwise the two calls below would not test the
    // missing one.
    ASSERT_EQ(game::TrainManager::instance.Get(), nullptr);
    level_.controls->OpenDoor();
    level_.controls->CloseDoor();
    // CloseDoor leaves before it sends its message, so even the counter on the controller itself
    // hears nothing.
    EXPECT_EQ(own->walks, 0);
}

// The freeze waits for 0.1 s of game time. After 5 frames of 1/60 s only 0.083 s have passed,
// after 7 it is 0.117 s, so the change has to fall between the two checks.
TEST_F(TrainControllerTest, PauseLetsTheGameRunForATenthOfASecondThenFreezes) {
    Level& l = StartLevel();
    l.controls->OnClick("PauseBtn");
    EXPECT_TRUE(l.controls->PausePopUp->ActiveSelf());
    Frames(5);  // 0.083 s of game time
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
    Frames(2);
    EXPECT_EQ(engine_.Clock().TimeScale(), 0.0);
    const double frozenAt = engine_.Clock().Time();
    Frames(60);
    // An exact comparison is right here, because a time scale of 0 adds nothing at all to the
    // clock, however many frames run.
    EXPECT_EQ(engine_.Clock().Time(), frozenAt);

    l.controls->OnClick("pResume");
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
    EXPECT_FALSE(l.controls->PausePopUp->ActiveSelf());
}

// Three frames are 0.05 s, so the freeze is still pending when the player resumes. Resuming has to
// cancel it, or the game would stop without a pop-up to leave by.
TEST_F(TrainControllerTest, ResumingWithinThePauseDelayLeavesTheGameRunning) {
    Level& l = StartLevel();
    l.controls->OnClick("PauseBtn");
    Frames(3);
    l.controls->OnClick("pResume");
    Run(1.0);
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
    EXPECT_FALSE(l.controls->PausePopUp->ActiveSelf());

    l.controls->OnClick("PauseBtn");  // a later pause still freezes
    Run(0.2);
    EXPECT_EQ(engine_.Clock().TimeScale(), 0.0);
}

TEST_F(TrainControllerTest, PopUpButtonsLeadThroughTheLoadingScreen) {
    const struct {
        const char* button;
        const char* target;  // sSceneToBeLoaded afterwards
        double scaleAfter;   // time scale when it was 0 before
        bool pauseHidden;
    } cases[] = {
        {"pRestart", "Level1", 1.0, true}, {"pHome", "Menu", 1.0, false},   {"Retry", "Level1", 0.0, false},
        {"LC_Home", "Menu", 0.0, false},   {"LF_Home", "Menu", 0.0, false}, {"Next", "TrainSelection", 0.0, false},
    };
    for (const auto& c : cases) {
        engine_.Scenes().LoadScene("Level1");
        // The record still points to objects of the scene just replaced, so it is emptied before
        // the level is built again.
        level_ = Level{};
        Level& l = StartLevel();
        l.controls->PausePopUp->SetActive(true);
        GameEnums::sSceneToBeLoaded = "unchanged";
        // Starting from a stopped clock shows which buttons restart time themselves: pRestart and
        // pHome do, the other four leave it at 0.
        engine_.Clock().SetTimeScale(0.0);

        bool pauseHidden = false;
        double scaleAfter = -1.0;
        // The click is made inside a frame because the scene changes at the end of that frame. The
        // controller and its pop-up go with the old scene, so their state has to be read in here.
        DuringFrame([&] {
            l.controls->OnClick(c.button);
            pauseHidden = !l.controls->PausePopUp->ActiveSelf();
            scaleAfter = engine_.Clock().TimeScale();
            EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Level1") << c.button;  // left at the end of the frame
        });
        EXPECT_EQ(GameEnums::sSceneToBeLoaded, c.target) << c.button;
        EXPECT_EQ(scaleAfter, c.scaleAfter) << c.button;
        EXPECT_EQ(pauseHidden, c.pauseHidden) << c.button;
        EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Loading") << c.button;
        // The clock belongs to the engine and outlives the scene, so a 0 left here would carry
        // over into the next case.
        engine_.Clock().SetTimeScale(1.0);
    }
}

TEST_F(TrainControllerTest, UnknownButtonsAndSoundDoNothing) {
    Level& l = StartLevel();
    GameEnums::sSceneToBeLoaded = "unchanged";
    // Names are compared exactly, including upper and lower case: "next" is not "Next", and "Watch
    // video" is not "Watch Video".
    for (const char* name : {"pSound", "pause", "next", "", "Watch video"}) l.controls->OnClick(name);
    // Ten frames are 0.167 s, longer than the pause delay, so a freeze started by mistake would
    // show up below.
    Frames(10);
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "unchanged");
    EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
    EXPECT_FALSE(l.controls->PausePopUp->ActiveSelf());
    EXPECT_EQ(ads_->videosPlayed, 0);
}

TEST_F(TrainControllerTest, WatchVideoPlaysOnlyWhenReadyAndPaysOncePerVideo) {
    Level& l = StartLevel();
    const std::int32_t before = Wallet().totalCoins;
    l.controls->OnClick("Watch Video");
    // The request made while no video was ready is dropped, not kept: the count after the next
    // click is 1, not 2.
    EXPECT_EQ(ads_->videosPlayed, 0);

    ads_->videoReady = true;
    l.controls->OnClick("Watch Video");
    EXPECT_EQ(ads_->videosPlayed, 1);
    EXPECT_EQ(Wallet().totalCoins, before);  // the coins come with the reward notification
    ads_->FinishVideo();
    EXPECT_EQ(Wallet().totalCoins, before + 1000);
    EXPECT_EQ(store_->GetInt("TotalCoins"), before + 1000);
    // Payment depends on the notification and not on the click: a second notification pays again
    // although the button was not pressed.
    ads_->FinishVideo();
    EXPECT_EQ(Wallet().totalCoins, before + 2000);
}

TEST_F(TrainControllerTest, OneRewardHandlerWhileALevelRuns) {
    StartLevel();
    EXPECT_EQ(ads_->OnVideoRewarded().ListenerCount(), 1u);
    const std::int32_t before = Wallet().totalCoins;

    // Restart the level: the old controller's handler goes with it.
    engine_.Scenes().LoadScene("Level1");
    Frames(1);
    // Counted before the new level is built, so the 0 proves that the old controller took its
    // handler away itself.
    EXPECT_EQ(ads_->OnVideoRewarded().ListenerCount(), 0u);
    level_ = Level{};
    StartLevel();
    EXPECT_EQ(ads_->OnVideoRewarded().ListenerCount(), 1u);
    ads_->FinishVideo();
    // A leftover handler from the first level would have paid a second time and made this 2000.
    EXPECT_EQ(Wallet().totalCoins, before + 1000);
}

}  // namespace
}  // namespace level_test
