#pragma once
// The driving level's screen: the normal control layout ("GameUI": lever
// "scrollbar", gear toggle "Rev_DriveBtn", "BrakeBtn", "HornBtn"), the cab
// layout ("Dashboard": "Dashboard_Scrollbar", "Rev_DriveDashboardBtn" and its
// own brake and horn), the controls both share ("PauseBtn", "CameraBtn",
// "LightBtn", "OpenDoorBtn", "CloseDoorBtn", "TurnLeftBtn", "TurnNoneBtn",
// "TurnRightBtn", the turn lever "TurnLever"), the speedometer with its needle,
// the speed and time read-outs, a line of keyboard help, and the pop-ups
// "PausePopUp", "LC_PopUp" and "LF_PopUp" with their buttons. Fills the
// controller's fields and binds every control to its operation.

namespace engine {
class GameObject;
class Scene;
}

namespace game {

class SoundManager;
class TrainController;

/// Returns the group of the shared controls and read-outs ("HUD").
engine::GameObject* BuildLevelHud(engine::Scene& scene, TrainController& controller, SoundManager& sound);

/// Lets the bottom band's rows (every element of "LevelCanvas" anchored at its
/// foot on the first or the second row, whoever built it), the throttle levers
/// and the speedometer fit a screen whose safe area starts above its foot
/// (BottomBandFit). Called once the whole screen is built.
void FitBottomBand(engine::Scene& scene);

}  // namespace game
