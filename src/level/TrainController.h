#pragma once
// The driving level's user-interface hub. Every driving level holds one: the
// driver's on-screen controls call its operations (throttle lever, brake, gear,
// headlight, turn choice, doors, camera view), the train's motion and the
// junctions read the values it holds, it owns the three pop-ups (pause, level
// complete, level failed) and handles all their buttons, it turns the
// speedometer needle, and it pays the coins of a rewarded video watched from the
// level's "Watch Video" button.
//
// Scene data fills the public fields before the level starts. The train object
// of every locomotive in `trains` starts inactive; the one chosen in the garage
// is activated when the level starts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Scrollbar;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class TrainController : public engine::Component {
public:
    /// Coins paid for one completed rewarded video.
    static constexpr std::int32_t kVideoReward = 1000;
    /// The speedometer's usual highest reading.
    static constexpr std::int32_t kDialTop = 180;
    /// Game seconds between showing the pause pop-up and freezing the game.
    static constexpr double kPauseDelay = 0.1;

    /// The level's controller; set when the level starts, empty once it is destroyed.
    static engine::Ref<TrainController> instance;

    // ---- scene data: the two control layouts ----
    /// Throttle lever of the normal layout, 0–1: the value that drives the train.
    engine::Scrollbar* scrollbar = nullptr;
    /// Throttle lever of the cab layout, 0–1; copied into `scrollbar` every frame while `Dashboard` is shown.
    engine::Scrollbar* Dashboard_Scrollbar = nullptr;
    /// Gear toggles of the normal and the cab layout: on means reverse. The train
    /// is in reverse while at least one of them is on.
    engine::Toggle* Rev_DriveBtn = nullptr;
    engine::Toggle* Rev_DriveDashboardBtn = nullptr;
    /// Pictures of `Rev_DriveBtn` (shown in reverse: Drive_sprite; in forward: Reverse_sprite).
    engine::SpritePtr Reverse_sprite;
    engine::SpritePtr Drive_sprite;
    /// Pictures of `Rev_DriveDashboardBtn`, likewise.
    engine::SpritePtr Reverse_sprite_dashboard;
    engine::SpritePtr Drive_sprite_dashboard;
    /// Needle of the speedometer: turned to (180 − speed) degrees every fixed step
    /// on a dial that reads to 180; on one that reads to `dialTop` the half turn
    /// spans that instead (200 for the locomotives that run faster than 180).
    engine::Image* speedNeedle = nullptr;
    /// The dial's highest reading, where the needle stops (scene data).
    std::int32_t dialTop = kDialTop;
    /// The cab layout and the normal layout; exactly one is shown (view 1: cab).
    engine::GameObject* Dashboard = nullptr;
    engine::GameObject* GameUI = nullptr;

    // ---- scene data: pop-ups and read-outs ----
    /// Pause, level-complete and level-failed pop-ups, inactive at start.
    engine::GameObject* PausePopUp = nullptr;
    engine::GameObject* LC_PopUp = nullptr;
    engine::GameObject* LF_PopUp = nullptr;
    /// Speed read-out ("Speed: 60"), written by the train.
    engine::Text* Speed_text = nullptr;
    /// Remaining-time read-out ("Time 02:30"), written by the level manager.
    engine::Text* Time_text = nullptr;
    /// Distance, level reward and coin balance on the level-complete pop-up.
    engine::Text* LC_Distance = nullptr;
    engine::Text* LC_Score = nullptr;
    engine::Text* LC_TotalScore = nullptr;
    /// The same on the level-failed pop-up.
    engine::Text* LF_Distance = nullptr;
    engine::Text* LF_Score = nullptr;
    engine::Text* LF_TotalScore = nullptr;
    /// One line on the failed pop-up saying why the level failed.
    engine::Text* LF_Reason = nullptr;

    /// One locomotive object per garage locomotive (index 0 … 8, as
    /// GameEnums::i_CurrentTrainSelected), all inactive at start.
    std::vector<engine::GameObject*> trains;

    // ---- state read by the train, the junctions and the camera ----
    /// True while the brake control is held.
    bool isBraking = false;
    /// Set when the train passes an overspeed point too fast; the wheels then brake harder.
    bool isPanicBrakes = false;
    /// The emergency brake is on: set with the panic brakes at an overspeed point,
    /// it brakes every wheel at the panic drag and holds the lever at idle, brake
    /// held or not, until the train stands (then the train clears it).
    bool isEmergencyBraking = false;
    /// The driver's choice at the next junction: −1 left, 0 straight on, +1 right.
    std::int32_t turnVal = 0;
    /// Camera view: 0 chase, 1 driver's cab, 2 side, 3 top.
    std::int32_t camCount = 0;
    /// Presses of the door controls (OpenDoor, CloseDoor) since the level started.
    std::int32_t doorOpenings = 0;
    std::int32_t doorClosings = 0;
    /// The doors stand open: the last door control pressed was OpenDoor.
    bool doorsOpen = false;

    ~TrainController() override;

    // ---- operations of the on-screen controls ----
    void TurnLeft();
    void TurnNone();
    void TurnRight();
    /// Brake control pressed: brakes and starts the brake squeal.
    void BrakePressed();
    /// Brake control released: stops braking and the squeal.
    void BrakeReleased();
    /// Either gear toggle changed.
    void ToggleGear();
    /// Headlight control: the first press switches the light on, the next off, and so on.
    void LightCheck();
    /// Camera-view control: views cycle 0 → 1 → 2 → 3 → 0 (any value of 3 or more leads to 0).
    void CameraCheck();
    /// Opens the doors and sends the passengers walking.
    void OpenDoor();
    /// Closes the doors and starts the walkers on this object and below it.
    void CloseDoor();
    /// The one button handler of the level screen: the pause button, "Watch Video"
    /// and every pop-up button pass their own name. Unknown names do nothing.
    /// "PauseBtn" shows the pause pop-up and freezes the game 0.1 s later;
    /// "pResume", "pRestart" and "pHome" unfreeze it (and call off a freeze still
    /// pending, so a quick resume never leaves the game frozen without its pop-up).
    void OnClick(const std::string& str);
    /// Freezes the game (time scale 0); scheduled by "PauseBtn".
    void SetDelayOnPause();

    // ---- the controls the driver sees (the keyboard and the autopilot drive through these) ----
    /// The throttle lever on screen: `Dashboard_Scrollbar` while `Dashboard` is
    /// shown, `scrollbar` otherwise (null when the scene has none).
    engine::Scrollbar* LiveLever() const;
    /// Moves the lever on screen to `value` (clamped to 0–1), as the driver's hand
    /// would; nothing happens while that lever cannot be used (no lever, or it or
    /// a parent is not interactable). Returns whether the lever took the value.
    bool MoveLiveLever(float value);
    /// The gear toggle on screen: `Rev_DriveDashboardBtn` while `Dashboard` is
    /// shown, `Rev_DriveBtn` otherwise.
    engine::Toggle* LiveGear() const;
    /// True while `Dashboard`, the cab layout, is shown.
    bool ShowsCab() const;
    /// True while the pause, level-complete or level-failed pop-up is shown (the
    /// controls below it are covered).
    bool IsPopUpShown() const;

    /// TurnLeft, TurnNone, TurnRight, BrakePressed, BrakeReleased, ToggleGear,
    /// LightCheck, CameraCheck, OpenDoor, CloseDoor, OnClick(text), SetDelayOnPause.
    const engine::OperationTable* Operations() const override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    /// Pays a completed rewarded video (the ads service's reward notification).
    void OnVideoRewarded();
    void LoadThroughLoadingScreen(const std::string& sceneName);

    /// Headlight press counter; 1 when the level starts.
    std::int32_t count = 1;
    int rewardListener_ = 0;
};

}  // namespace game
