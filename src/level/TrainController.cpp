/*
 * Turns presses of the on-screen controls into state and into calls on the train, the sounds and
 * the scene loader. Presses arrive by name through the Operations table; some only set fields for
 * others to read, while gear, light and doors also act on the current TrainManager at once. Two
 * control layouts share one throttle: the cab lever is copied into the normal one while the cab is
 * shown, and CameraCheck copies the other way on entering it. Pausing works through the engine
 * clock's time scale, which the pause pop-up's buttons must restore.
 */
#include "level/TrainController.h"

#include <algorithm>
#include <utility>

#include "core/AdsGateway.h"
#include "core/GameEnums.h"
#include "core/LoadingScreen.h"
#include "core/SceneIds.h"
#include "core/SceneNames.h"
#include "core/Wallet.h"
#include "level/Orbit.h"
#include "level/SoundManager.h"
#include "level/TrainManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturating.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "waypoints/WaypointWalker.h"

namespace game {

engine::Ref<TrainController> TrainController::instance;

namespace {
// The static reference is not tied to any one controller's lifetime, so a reset callback empties
// it.
const engine::ProcessReset kResetInstance([] { TrainController::instance.Reset(); });
}  // namespace

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// A missing toggle counts as off, that is, as forward gear.
bool IsOn(const engine::Toggle* toggle) { return toggle != nullptr && toggle->IsOn(); }

void SetPicture(engine::Toggle* toggle, const engine::SpritePtr& sprite) {
    if (toggle != nullptr) toggle->SetSprite(sprite);
}

}  // namespace

TrainController::~TrainController() = default;

void TrainController::Start() {
    instance = this;

    const int chosen = GameEnums::i_CurrentTrainSelected;
    // The sign is tested before the cast, since a negative index would become a huge size_t. A bad
    // index or an empty slot is logged and the level starts without activating a locomotive.
    if (chosen >= 0 && static_cast<size_t>(chosen) < trains.size() && trains[static_cast<size_t>(chosen)] != nullptr) {
        trains[static_cast<size_t>(chosen)]->SetActive(true);
    } else {
        engine::LogError("TrainController: no locomotive object for index " + std::to_string(chosen));
    }

    if (engine::GameObject* camera = GetEngine().Scenes().Find(ObjectNames::kMainCamera)) {
        if (auto* orbit = camera->GetComponent<Orbit>()) orbit->SetEnabled(true);
    }

    isPanicBrakes = false;
    count = 1;

    // Zero means not registered. The guard keeps a second Start from adding another listener,
    // which would pay one video twice.
    if (rewardListener_ == 0) {
        rewardListener_ = AdsGateway::onVideoRewarded.AddListener([this] { OnVideoRewarded(); }, this);
    }
}

void TrainController::OnDestroy() {
    if (rewardListener_ != 0) AdsGateway::onVideoRewarded.RemoveListener(rewardListener_);
    rewardListener_ = 0;
}

// Coins are paid whether or not a pop-up is open; only the figure on an outcome pop-up that is
// active gets rewritten, from the balance PayCoins returns.
void TrainController::OnVideoRewarded() {
    const std::int32_t balance = Wallet::PayCoins(kVideoReward);
    // The outcome pop-up's coin figure follows the balance it shows.
    for (auto [popUp, total] : {std::pair{LC_PopUp, LC_TotalScore}, std::pair{LF_PopUp, LF_TotalScore}}) {
        if (popUp != nullptr && popUp->ActiveSelf() && total != nullptr) total->SetText(std::to_string(balance));
    }
}

void TrainController::Update() {
    // Copies one way only, so while the cab is shown a value written to the normal lever is
    // overwritten on the next frame.
    if (Dashboard != nullptr && Dashboard->ActiveInHierarchy() && scrollbar != nullptr &&
        Dashboard_Scrollbar != nullptr) {
        scrollbar->SetValue(Dashboard_Scrollbar->Value());
    }
}

void TrainController::FixedUpdate() {
    const TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr || speedNeedle == nullptr) return;
    // Past the dial's top the needle stays at its end (the read-out still shows the speed).
    const std::int32_t top = dialTop > 0 ? dialTop : kDialTop;
    // Integer arithmetic: multiplying before dividing keeps the fraction from vanishing. At speed
    // 60 on a 180 dial the needle stands at 180 − 60 = 120 degrees; at 100 on a 200 dial, at 90.
    // Top speed or more gives 0.
    const auto degrees = static_cast<float>(180 - std::min(train->speed, top) * 180 / top);
    speedNeedle->GetTransform().SetRotation(engine::QuatAngleAxis(degrees, engine::Vec3(0.0f, 0.0f, 1.0f)));
}

bool TrainController::ShowsCab() const { return Dashboard != nullptr && Dashboard->ActiveInHierarchy(); }

engine::Scrollbar* TrainController::LiveLever() const { return ShowsCab() ? Dashboard_Scrollbar : scrollbar; }

// In the cab view the value reaches `scrollbar`, which drives the train, only with the next
// Update.
bool TrainController::MoveLiveLever(float value) {
    engine::Scrollbar* lever = LiveLever();
    if (lever == nullptr || !lever->IsInteractableInHierarchy()) return false;
    lever->SetValue(std::clamp(value, 0.0f, 1.0f));
    return true;
}

engine::Toggle* TrainController::LiveGear() const { return ShowsCab() ? Rev_DriveDashboardBtn : Rev_DriveBtn; }

// Tests the whole hierarchy, so a pop-up under an inactive parent does not count as shown.
bool TrainController::IsPopUpShown() const {
    for (const engine::GameObject* popUp : {PausePopUp, LC_PopUp, LF_PopUp}) {
        if (popUp != nullptr && popUp->ActiveInHierarchy()) return true;
    }
    return false;
}

void TrainController::TurnLeft() { turnVal = -1; }

void TrainController::TurnNone() { turnVal = 0; }

void TrainController::TurnRight() { turnVal = 1; }

void TrainController::BrakePressed() {
    isBraking = true;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBreakSound();
}

void TrainController::BrakeReleased() {
    isBraking = false;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopBreakSound();
}

void TrainController::ToggleGear() {
    TrainManager* train = TrainManager::instance.Get();
    // Either toggle is enough: switching one off leaves the train in reverse while the other is
    // still on. Both pictures and the reverse camera follow this combined result, not the toggle
    // pressed.
    const bool reverse = IsOn(Rev_DriveBtn) || IsOn(Rev_DriveDashboardBtn);
    if (train != nullptr) train->isReverse = reverse;
    SetPicture(Rev_DriveBtn, reverse ? Drive_sprite : Reverse_sprite);
    SetPicture(Rev_DriveDashboardBtn, reverse ? Drive_sprite_dashboard : Reverse_sprite_dashboard);
    if (train != nullptr) SetActive(train->RevCam, reverse);
}

void TrainController::LightCheck() {
    // Odd presses light the lamp: count starts at 1, so the first press takes 1 (on) and the
    // second 2 (off). A press with no train present still counts.
    const std::int32_t taken = count;
    ++count;
    if (TrainManager* train = TrainManager::instance.Get()) SetActive(train->Light, taken % 2 != 0);
}

void TrainController::CameraCheck() {
    camCount = camCount + 1 >= 4 ? 0 : camCount + 1;
    if (camCount == 1) {
        SetActive(Dashboard, true);
        SetActive(GameUI, false);
        // Carries the throttle over before the next Update copies the cab lever back. Without it,
        // a normal lever at 0.7 would jump to whatever the cab lever last held, say 0.2.
        if (Dashboard_Scrollbar != nullptr && scrollbar != nullptr) Dashboard_Scrollbar->SetValue(scrollbar->Value());
    } else {
        SetActive(Dashboard, false);
        SetActive(GameUI, true);
    }
}

void TrainController::OpenDoor() {
    // The counter stops at its maximum instead of wrapping. Count and door state are recorded even
    // when there is no train to animate.
    doorOpenings = engine::SaturatingAdd(doorOpenings, 1);
    doorsOpen = true;
    TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr) return;
    if (train->_anim != nullptr) train->_anim->SetTrigger("open");
    for (WaypointWalker* walker : train->_walkers) {
        if (walker == nullptr) continue;
        walker->StartPeopleWalk();
        if (auto* animator = walker->GetGameObject().GetComponent<engine::Animator>()) animator->SetTrigger("walk");
    }
}

void TrainController::CloseDoor() {
    doorClosings = engine::SaturatingAdd(doorClosings, 1);
    doorsOpen = false;
    TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr) return;
    if (train->_anim != nullptr) train->_anim->SetTrigger("close");
    // Walkers are reached by message through this object's hierarchy here, whereas OpenDoor goes
    // through the train's own list.
    GetGameObject().BroadcastMessage("StartPeopleWalk");
}

void TrainController::LoadThroughLoadingScreen(const std::string& sceneName) {
    GoThroughLoading(GetEngine(), sceneName);
}

void TrainController::OnClick(const std::string& str) {
    engine::FrameClock& clock = GetEngine().Clock();
    const std::string activeScene = GetEngine().Scenes().ActiveSceneName();
    if (str == "PauseBtn") {
        SetActive(PausePopUp, true);
        // The delay lets the pop-up appear before time stops; the call is named so that the
        // resume, restart and home buttons can cancel it.
        Invoke("SetDelayOnPause", kPauseDelay, [this] { SetDelayOnPause(); });
    } else if (str == "pResume") {
        CancelInvoke("SetDelayOnPause");  // resumed within the pause delay: the freeze must not follow
        clock.SetTimeScale(1.0);
        SetActive(PausePopUp, false);
    } else if (str == "pRestart") {
        CancelInvoke("SetDelayOnPause");
        // The time scale belongs to the engine's clock, not to this level, so it is put back to 1
        // before the scene is left.
        clock.SetTimeScale(1.0);
        SetActive(PausePopUp, false);
        LoadThroughLoadingScreen(activeScene);
    } else if (str == "pHome") {
        CancelInvoke("SetDelayOnPause");
        clock.SetTimeScale(1.0);
        LoadThroughLoadingScreen(SceneNames::kMenu);
    } else if (str == "Retry") {
        LoadThroughLoadingScreen(activeScene);
    } else if (str == "LC_Home" || str == "LF_Home") {
        LoadThroughLoadingScreen(SceneNames::kMenu);
    } else if (str == "Next") {
        LoadThroughLoadingScreen(SceneNames::kTrainSelection);
    } else if (str == "Watch Video") {
        // Only starts the video. The coins come later, through the listener registered in Start,
        // once the reward is reported.
        if (AdsGateway::rewardedVideoReady()) AdsGateway::playRewardedVideo();
    }
    // "pSound" and every other name: nothing.
}

void TrainController::SetDelayOnPause() { GetEngine().Clock().SetTimeScale(0.0); }

const engine::OperationTable* TrainController::Operations() const {
    // Built once, on the first call, and shared by all controllers. The strings are the names
    // callers use, so renaming a method must leave them unchanged.
    static const engine::OperationTable table = std::move(engine::OperationTable::For<TrainController>()
                                                    .Add("TurnLeft", &TrainController::TurnLeft)
                                                    .Add("TurnNone", &TrainController::TurnNone)
                                                    .Add("TurnRight", &TrainController::TurnRight)
                                                    .Add("BrakePressed", &TrainController::BrakePressed)
                                                    .Add("BrakeReleased", &TrainController::BrakeReleased)
                                                    .Add("ToggleGear", &TrainController::ToggleGear)
                                                    .Add("LightCheck", &TrainController::LightCheck)
                                                    .Add("CameraCheck", &TrainController::CameraCheck)
                                                    .Add("OpenDoor", &TrainController::OpenDoor)
                                                    .Add("CloseDoor", &TrainController::CloseDoor)
                                                    .Add("OnClick", &TrainController::OnClick)
                                                    .Add("SetDelayOnPause", &TrainController::SetDelayOnPause)).Build();
    return &table;
}

}  // namespace game
