#include "scenes/level/LevelHud.h"

#include <algorithm>
#include <string>

#include "level/InputAxisScrollbar.h"
#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/level/LevelIcons.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/LevelPopUps.h"

namespace game {

using namespace engine;

namespace {

using kit::ActionButton;
using kit::Group;
using kit::HoldButton;
using kit::Label;
using kit::Style;
using namespace kit::Colours;

/// Height of the cab layout's desk: a third of the 720-unit screen.
constexpr float kDeskHeight = 240.0f;
using LevelLayout::kControl;
using LevelLayout::kMargin;

/// A vertical throttle lever with its caption and scale marks.
Scrollbar* Lever(Scene& scene, const char* name, GameObject* parent, const RectLayout& layout, Vec4 handleColour) {
    Scrollbar* bar = UiFactory::CreateScrollbar(scene, name, parent, layout, ScrollbarDirection::BottomToTop, 0.2f, 0.0f);
    GameObject* object = &bar->GetGameObject();
    if (Image* handle = bar->HandleRect()->GetGameObject().GetComponent<Image>()) handle->SetColour(handleColour);
    Label(scene, std::string(name) + "Caption", object,
          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, 22.0f), Vec2(150.0f, 32.0f), Vec2(0.5f, 0.5f)), "THROTTLE",
          LevelLayout::kText);
    // Notches at 0, 25, 50, 75 and 100 %: where the handle's centre stands at those values.
    const float handle = bar->HandleSize();
    for (int i = 0; i <= 4; ++i) {
        const float value = static_cast<float>(i) / 4.0f;
        const float y = 0.5f * handle + (1.0f - handle) * value;
        Image* mark = UiFactory::CreateImage(scene, "Mark", object,
                                             RectLayout::Anchored(Vec2(0.0f, y), Vec2(-6.0f, 0.0f), Vec2(18.0f, 5.0f),
                                                                  Vec2(1.0f, 0.5f)),
                                             Vec4(1.0f, 1.0f, 1.0f, 0.85f));
        mark->SetRaycastTarget(false);
        if (i == 0) continue;
        Label(scene, std::string(name) + "Notch" + std::to_string(25 * i), object,
              RectLayout::Anchored(Vec2(0.0f, y), Vec2(-28.0f, 0.0f), Vec2(60.0f, 30.0f), Vec2(1.0f, 0.5f)),
              std::to_string(25 * i), LevelLayout::kText, TextAnchor::MiddleRight);
    }
    return bar;
}

/// The gear toggle: its face shows the gear that a tap selects.
Toggle* GearToggle(Scene& scene, const char* name, GameObject* parent, const RectLayout& layout, bool dashboard,
                   TrainController& controller) {
    Toggle* toggle = UiFactory::CreateToggle(scene, name, parent, layout, "", false);
    GameObject* object = &toggle->GetGameObject();
    if (Graphic* check = toggle->Checkmark()) check->GetGameObject().SetActive(false);
    toggle->SetCheckmark(nullptr);
    if (Transform* bg = object->GetTransform().Find("Background")) {
        bg->GetGameObject().GetComponent<Image>()->SetColour(Vec4(1.0f));
    }
    toggle->SetSprite(LevelIcons::Reverse(dashboard));
    toggle->SetTintColours(Vec4(1.0f), Vec4(0.8f, 0.8f, 0.8f, 1.0f), Vec4(0.7f, 0.7f, 0.7f, 0.5f));
    toggle->OnValueChanged().AddListener([&controller](bool) { controller.ToggleGear(); }, &controller);
    Label(scene, std::string(name) + "Caption", object,
          RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, -18.0f), Vec2(150.0f, 32.0f), Vec2(0.5f, 0.5f)), "GEAR",
          LevelLayout::kText);
    return toggle;
}

void BuildNormalLayout(Scene& scene, GameObject* root, TrainController& c, SoundManager& sound) {
    GameObject* ui = Group(scene, "GameUI", root);
    c.GameUI = ui;
    // The right column's foot: the throttle against the edge, the gear beside it.
    c.scrollbar = Lever(scene, "scrollbar", ui,
                        RectLayout::Anchored(Anchor::kBottomRight, Vec2(-kMargin, kMargin), Vec2(110.0f, 360.0f)), kAmber);
    c.Rev_DriveBtn = GearToggle(scene, "Rev_DriveBtn", ui,
                                RectLayout::Anchored(Anchor::kBottomRight, Vec2(-270.0f, 48.0f), Vec2(110.0f, 110.0f)),
                                false, c);
    // The left column's foot: the brake, the horn beside it.
    HoldButton(
        scene, "BrakeBtn", ui, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(kMargin, kMargin), Vec2(236.0f, 124.0f)),
        "BRAKE", kRed, [&c] { c.BrakePressed(); }, [&c] { c.BrakeReleased(); }, &c);
    HoldButton(
        scene, "HornBtn", ui, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(272.0f, kMargin), Vec2(128.0f, kControl)),
        "HORN", kSlate, [&sound] { sound.StartHorn(); }, [&sound] { sound.StopHorn(); }, &sound);
}

void BuildCabLayout(Scene& scene, GameObject* root, TrainController& c, SoundManager& sound) {
    GameObject* cab = Group(scene, "Dashboard", root);
    c.Dashboard = cab;
    // The desk keeps to the lowest third of the screen (240 of 720), its controls on it.
    Image* desk = UiFactory::CreatePanel(scene, "DashboardPanel", cab,
                                         RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f, 0.0f), -30.0f, -40.0f, -30.0f, -kDeskHeight),
                                         Vec4(0.20f, 0.15f, 0.12f, 0.93f), 40);
    desk->SetRaycastTarget(false);
    UiFactory::CreateImage(scene, "DashboardTrim", cab,
                           RectLayout::Stretch(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), 0.0f, kDeskHeight - 12.0f, 0.0f,
                                               -(kDeskHeight - 6.0f)),
                           Vec4(0.78f, 0.62f, 0.32f, 1.0f))
        ->SetRaycastTarget(false);
    c.Dashboard_Scrollbar =
        Lever(scene, "Dashboard_Scrollbar", cab,
              RectLayout::Anchored(Anchor::kBottomRight, Vec2(-kMargin, 14.0f), Vec2(110.0f, 180.0f)), Vec4(0.85f, 0.3f, 0.2f, 1));
    c.Rev_DriveDashboardBtn =
        GearToggle(scene, "Rev_DriveDashboardBtn", cab,
                   RectLayout::Anchored(Anchor::kBottomRight, Vec2(-270.0f, 48.0f), Vec2(110.0f, 110.0f)), true, c);
    HoldButton(
        scene, "BrakeBtn", cab, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(kMargin, 14.0f), Vec2(236.0f, 124.0f)),
        "BRAKE", kRed, [&c] { c.BrakePressed(); }, [&c] { c.BrakeReleased(); }, &c);
    HoldButton(
        scene, "HornBtn", cab, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(272.0f, 14.0f), Vec2(128.0f, kControl)),
        "HORN", kSlate, [&sound] { sound.StartHorn(); }, [&sound] { sound.StopHorn(); }, &sound);
    cab->SetActive(false);
}

/// The half dial with its needle and numbers, and the speed read-out under it.
/// The half dial with its needle and numbers in the bottom band, the speed read-out under it.
void BuildSpeedometer(Scene& scene, GameObject* hud, TrainController& c) {
    Image* dial = UiFactory::CreateImage(scene, "Speedometer", hud,
                                         RectLayout::Anchored(Anchor::kBottomLeft, Vec2(412.0f, 62.0f), Vec2(320.0f, 176.0f),
                                                              Vec2(0.0f, 0.0f)),
                                         Vec4(1.0f), LevelIcons::SpeedDial());
    dial->SetRaycastTarget(false);
    GameObject* d = &dial->GetGameObject();
    // Six steps over the half turn: 30 apiece to 180, 40 apiece to 200.
    const int top = c.dialTop;
    for (int s = 0; s <= top; s += top / 6) {
        // The end numbers sit a little inside the dial's ends, above the needle lying at 0 and at full speed.
        const float a = std::clamp(180.0f - 180.0f * static_cast<float>(s) / static_cast<float>(top), 16.0f, 164.0f) * kDegToRad;
        const Vec2 at(160.0f + std::cos(a) * 102.0f, 18.0f + std::sin(a) * 102.0f);
        Label(scene, "Mark" + std::to_string(s), d,
              RectLayout::Anchored(Vec2(0.0f), at, Vec2(60.0f, 30.0f), Vec2(0.5f, 0.5f)), std::to_string(s), LevelLayout::kText);
    }
    Image* needle = UiFactory::CreateImage(scene, "speedNeedle", d,
                                           RectLayout::Anchored(Vec2(0.5f, 16.0f / 176.0f), Vec2(0.0f),
                                                                Vec2(136.0f, 9.0f), Vec2(0.0f, 0.5f)),
                                           Vec4(0.98f, 0.25f, 0.18f, 1.0f), UiShapes::RoundedRect(4));
    needle->SetRaycastTarget(false);
    needle->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
    c.speedNeedle = needle;
    UiFactory::CreatePanel(scene, "SpeedPanel", hud,
                           RectLayout::Anchored(Anchor::kBottomLeft, Vec2(447.0f, 8.0f), Vec2(250.0f, 50.0f), Vec2(0.0f, 0.0f)),
                           kPanel, 18)
        ->SetRaycastTarget(false);
    c.Speed_text = Label(scene, "Speed_text", hud,
                         RectLayout::Anchored(Anchor::kBottomLeft, Vec2(447.0f, 10.0f), Vec2(250.0f, 46.0f), Vec2(0.0f, 0.0f)),
                         "Speed: 0", 30.0f);
}

/// The points controls in the left column over the brake: the turn buttons, the
/// points lever above them with its ends named and its stick beside it.
void BuildTurnControls(Scene& scene, GameObject* hud, TrainController& c) {
    GameObject* turn = Group(scene, "TurnControls", hud);
    const float y = 164.0f;  // the buttons' foot, over the brake and the horn
    ActionButton(scene, "TurnLeftBtn", turn, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(kMargin, y), Vec2(100.0f, kControl)),
                 "<", kSlate, [&c] { c.TurnLeft(); }, &c, 40.0f);
    ActionButton(scene, "TurnNoneBtn", turn, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(132.0f, y), Vec2(100.0f, kControl)),
                 "|", kSlate, [&c] { c.TurnNone(); }, &c, 40.0f);
    ActionButton(scene, "TurnRightBtn", turn, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(240.0f, y), Vec2(100.0f, kControl)),
                 ">", kSlate, [&c] { c.TurnRight(); }, &c, 40.0f);
    const float leverY = y + kControl + 8.0f;
    Scrollbar* lever = UiFactory::CreateScrollbar(
        scene, "TurnLever", turn, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(56.0f, leverY), Vec2(220.0f, kControl)),
        ScrollbarDirection::LeftToRight, 0.25f, InputAxisScrollbar::kCentre);
    // The stick stands beside the lever's right end, tilting to the choice.
    Image* stick = UiFactory::CreateImage(scene, "TurnLiver", turn,
                                          RectLayout::Anchored(Anchor::kBottomLeft, Vec2(352.0f, leverY + 10.0f),
                                                               Vec2(14.0f, 58.0f), Vec2(0.5f, 0.0f)),
                                          Vec4(0.95f, 0.95f, 0.95f, 1.0f), UiShapes::RoundedRect(6));
    stick->SetRaycastTarget(false);
    UiFactory::CreateImage(scene, "TurnLiverKnob", &stick->GetGameObject(),
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f), Vec2(28.0f, 28.0f), Vec2(0.5f, 0.5f)), kRed,
                           UiShapes::Circle(64))
        ->SetRaycastTarget(false);
    Label(scene, "TurnLeverLeft", &lever->GetGameObject(),
          RectLayout::Anchored(Anchor::kLeft, Vec2(-2.0f, 0.0f), Vec2(30.0f, 40.0f), Vec2(1.0f, 0.5f)), "L", LevelLayout::kText);
    Label(scene, "TurnLeverRight", &lever->GetGameObject(),
          RectLayout::Anchored(Anchor::kRight, Vec2(2.0f, 0.0f), Vec2(30.0f, 40.0f), Vec2(0.0f, 0.5f)), "R", LevelLayout::kText);
    auto* axis = lever->GetGameObject().AddComponent<InputAxisScrollbar>();
    axis->TurnLiver = stick->GetGameObject().GetComponent<RectTransform>();
    axis->axis = "Horizontal";
    lever->OnValueChanged().AddListener([axis](float v) { axis->HandleInput(v); }, axis);
    // Let go, the lever keeps the choice it was left at, as the turn buttons do.
    lever->OnReleased().AddListener([axis] { axis->HoldChoice(); }, axis);
}

GameObject* BuildSharedControls(Scene& scene, GameObject* root, TrainController& c) {
    GameObject* hud = Group(scene, "HUD", root);
    Button* pause = UiFactory::CreateButton(scene, "PauseBtn", hud,
                                            RectLayout::Anchored(Anchor::kTopLeft, Vec2(kMargin, -kMargin), Vec2(kControl, kControl)),
                                            "II", Style(kSlate, 34.0f));
    pause->BindClick([&c](const std::string& s) { c.OnClick(s); }, "PauseBtn", &c);
    // The clock beside the pause button, clear of the top strip in the middle.
    UiFactory::CreatePanel(scene, "TimePanel", hud,
                           RectLayout::Anchored(Anchor::kTopLeft, Vec2(132.0f, -kMargin), Vec2(220.0f, 72.0f)), kPanel, 22)
        ->SetRaycastTarget(false);
    c.Time_text = Label(scene, "Time_text", hud,
                        RectLayout::Anchored(Anchor::kTopLeft, Vec2(132.0f, -26.0f), Vec2(220.0f, 68.0f)), "Time 02:30", 36.0f);
    ActionButton(scene, "CameraBtn", hud,
                 RectLayout::Anchored(Anchor::kTopRight, Vec2(-kMargin, -kMargin), Vec2(140.0f, kControl)), "CAMERA", kBlue,
                 [&c] { c.CameraCheck(); }, &c, LevelLayout::kText);
    ActionButton(scene, "LightBtn", hud,
                 RectLayout::Anchored(Anchor::kTopRight, Vec2(-176.0f, -kMargin), Vec2(140.0f, kControl)), "LIGHT", kAmber,
                 [&c] { c.LightCheck(); }, &c, LevelLayout::kText);
    // The doors in the right column, between the read-outs and the gear.
    ActionButton(scene, "OpenDoorBtn", hud, RectLayout::Anchored(Anchor::kBottomRight, Vec2(-228.0f, 292.0f), Vec2(196.0f, kControl)),
                 "OPEN DOORS", kGreen, [&c] { c.OpenDoor(); }, &c, LevelLayout::kText);
    ActionButton(scene, "CloseDoorBtn", hud,
                 RectLayout::Anchored(Anchor::kBottomRight, Vec2(-228.0f, 184.0f), Vec2(196.0f, kControl)), "CLOSE DOORS",
                 kSlate, [&c] { c.CloseDoor(); }, &c, LevelLayout::kText);
    BuildTurnControls(scene, hud, c);
    BuildSpeedometer(scene, hud, c);
    // The key help (once a key is used) in the top strip; the stop bar takes the strip near the station.
    UiFactory::CreatePanel(scene, "KeyHelpPanel", hud,
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -LevelLayout::kTopStripTop), LevelLayout::kTopStripSize),
                           kPanel, 14)
        ->SetRaycastTarget(false);
    Text* help = Label(scene, "KeyHelp", hud,
                       RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -LevelLayout::kTopStripTop - 4.0f),
                                            LevelLayout::kTopStripSize - Vec2(16.0f, 8.0f)),
                       "W/S, Up/Down: throttle  Space: brake  H: horn\nR: gear  L: light  C: camera  Esc: pause\n1/Q left  2 straight  3/E right",
                       20.0f, TextAnchor::MiddleCenter, FontStyle::Regular);
    help->SetColour(Vec4(1.0f, 1.0f, 1.0f, 0.9f));
    return hud;
}

}  // namespace

GameObject* BuildLevelHud(Scene& scene, TrainController& controller, SoundManager& sound) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "LevelCanvas");
    GameObject* root = &canvas->GetGameObject();
    controller.Reverse_sprite = LevelIcons::Reverse(false);
    controller.Drive_sprite = LevelIcons::Drive(false);
    controller.Reverse_sprite_dashboard = LevelIcons::Reverse(true);
    controller.Drive_sprite_dashboard = LevelIcons::Drive(true);
    BuildNormalLayout(scene, root, controller, sound);
    BuildCabLayout(scene, root, controller, sound);
    GameObject* hud = BuildSharedControls(scene, root, controller);
    BuildLevelPopUps(scene, root, controller);
    return hud;
}

}  // namespace game
