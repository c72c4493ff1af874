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

}  // namespace game
