/*
 * Builds the driving level's screen under one canvas and wires it to the train controller and the
 * sound manager. BuildLevelHud hands the controller its gear pictures, then builds the two control
 * layouts, the shared controls and the pop-ups, storing widgets in the controller's fields on the
 * way. The two layouts get separate widgets from the same helpers, and both act on the one
 * controller. FitBottomBand is a separate later pass that finds finished elements by name and
 * position and sorts them into lists for BottomBandFit, so renaming or moving an element here can
 * drop it from that pass.
 */
#include "scenes/level/LevelHud.h"

#include <algorithm>
#include <string>

#include "level/BottomBandFit.h"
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

using LevelLayout::kControl;
using LevelLayout::kGap;
using LevelLayout::kMargin;
using LevelLayout::kRow1;
using LevelLayout::kRow2;

/// A vertical throttle lever with its caption over it and its notch numbers on its right.
Scrollbar* Lever(Scene& scene, const char* name, GameObject* parent, Vec4 handleColour) {
    const RectLayout layout = RectLayout::Anchored(Anchor::kBottomRight, Vec2(-LevelLayout::kThrottleRight, kRow1),
                                                   LevelLayout::kThrottleSize);
    // The handle takes a fifth of the bar and starts at value 0, the bottom end, so the throttle
    // begins closed.
    Scrollbar* bar = UiFactory::CreateScrollbar(scene, name, parent, layout, ScrollbarDirection::BottomToTop, 0.2f, 0.0f);
    GameObject* object = &bar->GetGameObject();
    if (Image* handle = bar->HandleRect()->GetGameObject().GetComponent<Image>()) handle->SetColour(handleColour);
    Label(scene, std::string(name) + "Caption", object,
          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, 18.0f), Vec2(150.0f, 28.0f), Vec2(0.5f, 0.5f)), "THROTTLE",
          LevelLayout::kText);
    // Notches at 0, 25, 50, 75 and 100 %: where the handle's centre stands at those values.
    const float handle = bar->HandleSize();
    for (int i = 0; i <= 4; ++i) {
        const float value = static_cast<float>(i) / 4.0f;
        // The handle's centre cannot reach the bar's ends: it travels from half a handle above the
        // foot to half a handle below the top. With a handle of 0.2, value 0 stands at 0.1 of the
        // height, 0.5 at 0.5 and 1 at 0.9. Marks spaced evenly over the whole bar would miss the
        // handle at every value but the middle one.
        const float y = 0.5f * handle + (1.0f - handle) * value;
        Image* mark = UiFactory::CreateImage(scene, "Mark", object,
                                             RectLayout::Anchored(Vec2(1.0f, y), Vec2(0.0f, 0.0f), Vec2(10.0f, 4.0f),
                                                                  Vec2(0.0f, 0.5f)),
                                             Vec4(1.0f, 1.0f, 1.0f, 0.85f));
        // The marks are children of the bar, so they must not take the touches meant for it.
        mark->SetRaycastTarget(false);
        // The closed position keeps its mark but gets no number.
        if (i == 0) continue;
        Label(scene, std::string(name) + "Notch" + std::to_string(25 * i), object,
              RectLayout::Anchored(Vec2(1.0f, y), Vec2(4.0f, 0.0f), Vec2(52.0f, 30.0f), Vec2(0.0f, 0.5f)),
              std::to_string(25 * i), LevelLayout::kText, TextAnchor::MiddleLeft);
    }
    return bar;
}

/// The gear toggle in the grid's last column, bottom row: its face shows the gear
/// that a tap selects, its caption over it.
Toggle* GearToggle(Scene& scene, const char* name, GameObject* parent, bool dashboard, TrainController& controller) {
    // The toggle is narrower than its grid column. With its pivot on the right edge, moving it
    // left by half the difference centres it in the column.
    const RectLayout layout = RectLayout::Anchored(
        Anchor::kBottomRight, Vec2(LevelLayout::GridX(2) - 0.5f * (LevelLayout::kGridColumn - kControl), kRow1),
        Vec2(kControl, kControl), Vec2(1.0f, 0.0f));
    Toggle* toggle = UiFactory::CreateToggle(scene, name, parent, layout, "", false);
    GameObject* object = &toggle->GetGameObject();
    // The face picture alone shows the state, so the stock checkmark is hidden and then detached,
    // which leaves the toggle no graphic to show or hide when its value changes.
    if (Graphic* check = toggle->Checkmark()) check->GetGameObject().SetActive(false);
    toggle->SetCheckmark(nullptr);
    if (Transform* bg = object->GetTransform().Find("Background")) {
        // White leaves the colours painted into the gear picture as they are; another colour here
        // would tint them.
        bg->GetGameObject().GetComponent<Image>()->SetColour(Vec4(1.0f));
    }
    toggle->SetSprite(LevelIcons::Reverse(dashboard));
    toggle->SetTintColours(Vec4(1.0f), Vec4(0.8f, 0.8f, 0.8f, 1.0f), Vec4(0.7f, 0.7f, 0.7f, 0.5f));
    // The toggle's own value is ignored: each change notified flips the controller's gear,
    // whichever way the toggle went. Setting the value from code in a way that notifies would
    // therefore change gear as well.
    toggle->OnValueChanged().AddListener([&controller](bool) { controller.ToggleGear(); }, &controller);
    Label(scene, std::string(name) + "Caption", object,
          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, 22.0f), Vec2(kControl, 32.0f), Vec2(0.5f, 0.5f)), "GEAR",
          LevelLayout::kText);
    return toggle;
}

/// The brake and the horn in the bottom band's first row, left.
void BrakeAndHorn(Scene& scene, GameObject* parent, TrainController& c, SoundManager& sound) {
    // Pressing and letting go are separate operations, so the brake works for as long as the
    // button is held. The callbacks hold references, so the controller and the sound manager must
    // still exist whenever a button fires.
    HoldButton(
        scene, "BrakeBtn", parent, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(kMargin, kRow1), LevelLayout::kBrakeSize),
        "BRAKE", kRed, [&c] { c.BrakePressed(); }, [&c] { c.BrakeReleased(); }, &c);
    HoldButton(
        scene, "HornBtn", parent,
        RectLayout::Anchored(Anchor::kBottomLeft, Vec2(LevelLayout::kHornLeft, kRow1), Vec2(kControl, kControl)), "HORN",
        kSlate, [&sound] { sound.StartHorn(); }, [&sound] { sound.StopHorn(); }, &sound);
}

// The layout the level starts with: its group stays active, while BuildCabLayout switches its own
// off. The group, lever and toggle go into the controller's fields for this layout, apart from
// those of the cab.
void BuildNormalLayout(Scene& scene, GameObject* root, TrainController& c, SoundManager& sound) {
    GameObject* ui = Group(scene, "GameUI", root);
    c.GameUI = ui;
    c.scrollbar = Lever(scene, "scrollbar", ui, kAmber);
    c.Rev_DriveBtn = GearToggle(scene, "Rev_DriveBtn", ui, false, c);
    BrakeAndHorn(scene, ui, c, sound);
}

void BuildCabLayout(Scene& scene, GameObject* root, TrainController& c, SoundManager& sound) {
    GameObject* cab = Group(scene, "Dashboard", root);
    c.Dashboard = cab;
    // The desk fills the bottom band (a third of the 720-unit screen) from edge to edge, its controls on it.
    const float desk = LevelLayout::kBand;
    // The panel reaches 30 units past both sides and 40 below the foot, so its lower corners,
    // rounded by 40, fall off the screen and the desk looks cut by the edge. The last inset is
    // negative because it is measured downwards from the foot: -desk puts the top edge at desk
    // units above it.
    Image* panel = UiFactory::CreatePanel(scene, "DashboardPanel", cab,
                                          RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f, 0.0f), -30.0f, -40.0f, -30.0f, -desk).Bleeding(),
                                          Vec4(0.20f, 0.15f, 0.12f, 0.93f), 40);
    panel->SetRaycastTarget(false);
    // A stripe 6 units high, from 12 to 6 units below the desk's top edge.
    UiFactory::CreateImage(scene, "DashboardTrim", cab,
                           RectLayout::Stretch(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), 0.0f, desk - 12.0f, 0.0f, -(desk - 6.0f))
                               .Bleeding(),
                           Vec4(0.78f, 0.62f, 0.32f, 1.0f))
        ->SetRaycastTarget(false);
    c.Dashboard_Scrollbar = Lever(scene, "Dashboard_Scrollbar", cab, Vec4(0.85f, 0.3f, 0.2f, 1));
    c.Rev_DriveDashboardBtn = GearToggle(scene, "Rev_DriveDashboardBtn", cab, true, c);
    BrakeAndHorn(scene, cab, c, sound);
    // Switched off last, with everything already built and bound, so showing the cab later takes
    // no more than activating the group.
    cab->SetActive(false);
}

/// The half dial with its needle and numbers at the bottom band's middle, the speed read-out under it.
void BuildSpeedometer(Scene& scene, GameObject* hud, TrainController& c) {
    const Vec2 size = LevelLayout::kDialSize;
    Image* dial = UiFactory::CreateImage(scene, "Speedometer", hud,
                                         RectLayout::Anchored(Anchor::kBottom, Vec2(LevelLayout::kDialShift, LevelLayout::kDialBottom),
                                                              size, Vec2(0.5f, 0.0f)),
                                         Vec4(1.0f), LevelIcons::SpeedDial());
    dial->SetRaycastTarget(false);
    GameObject* d = &dial->GetGameObject();
    // Six steps over the half turn: 30 apiece to 180, 40 apiece to 200.
    const int top = c.dialTop;
    const float k = size.x / 320.0f;  // the dial picture is drawn for 320 units across
    // The step is a whole-number division, so dialTop must be at least 6 for the loop to advance,
    // and a multiple of 6 puts the last number exactly at the top speed. A dialTop of 180 gives 0,
    // 30, 60 and so on to 180.
    for (int s = 0; s <= top; s += top / 6) {
        // The end numbers sit a little inside the dial's ends, above the needle lying at 0 and at full speed.
        const float a = std::clamp(180.0f - 180.0f * static_cast<float>(s) / static_cast<float>(top), 16.0f, 164.0f) * kDegToRad;
        // Speed 0 lies at the left and full speed at the right. With a dialTop of 180, 90 comes
        // out at 90 degrees, straight above the middle at 118 picture units, while 0 is pulled in
        // from 180 to 164 degrees.
        const Vec2 at(0.5f * size.x + std::cos(a) * 100.0f * k, 18.0f * k + std::sin(a) * 100.0f * k);
        Label(scene, "Mark" + std::to_string(s), d,
              RectLayout::Anchored(Vec2(0.0f), at, Vec2(60.0f, 30.0f), Vec2(0.5f, 0.5f)), std::to_string(s), LevelLayout::kText);
    }
    // The anchor is the hub of the dial picture, which LevelIcons draws 16 units up in a height of
    // 176. The pivot is at the needle's left end, so turning it swings the tip around the hub.
    // Changing the picture's height or hub means changing this fraction too.
    Image* needle = UiFactory::CreateImage(scene, "speedNeedle", d,
                                           RectLayout::Anchored(Vec2(0.5f, 16.0f / 176.0f), Vec2(0.0f),
                                                                Vec2(136.0f * k, 9.0f), Vec2(0.0f, 0.5f)),
                                           Vec4(0.98f, 0.25f, 0.18f, 1.0f), UiShapes::RoundedRect(4));
    needle->SetRaycastTarget(false);
    // Half a turn points the needle left, at 0; smaller angles move it clockwise towards full
    // speed.
    needle->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
    c.speedNeedle = needle;
    const RectLayout panel =
        RectLayout::Anchored(Anchor::kBottom, Vec2(LevelLayout::kDialShift, 6.0f), LevelLayout::kSpeedPanelSize, Vec2(0.5f, 0.0f));
    // Panel and text share one layout so that they coincide. FitBottomBand picks up both by name,
    // along with the dial.
    UiFactory::CreatePanel(scene, "SpeedPanel", hud, panel, kPanel, 18)->SetRaycastTarget(false);
    c.Speed_text = Label(scene, "Speed_text", hud, panel, "Speed: 0", 30.0f);
}

/// The points controls: the turn buttons in the bottom band's second row, left;
/// the points lever in the top band beside the pause button, its ends named and
/// its stick after it.
void BuildTurnControls(Scene& scene, GameObject* hud, TrainController& c) {
    GameObject* turn = Group(scene, "TurnControls", hud);
    const auto at = [](int i) {
        return RectLayout::Anchored(Anchor::kBottomLeft, Vec2(kMargin + LevelLayout::kTurnStep * static_cast<float>(i), kRow2),
                                    Vec2(kControl, kControl));
    };
    // The three buttons set left, straight and right directly on the controller, while the lever
    // below goes through InputAxisScrollbar.
    ActionButton(scene, "TurnLeftBtn", turn, at(0), "<", kSlate, [&c] { c.TurnLeft(); }, &c, 40.0f);
    ActionButton(scene, "TurnNoneBtn", turn, at(1), "|", kSlate, [&c] { c.TurnNone(); }, &c, 40.0f);
    ActionButton(scene, "TurnRightBtn", turn, at(2), ">", kSlate, [&c] { c.TurnRight(); }, &c, 40.0f);
    // The lever starts at the centre value, so it leans to neither side before it is touched.
    Scrollbar* lever = UiFactory::CreateScrollbar(
        scene, "TurnLever", turn,
        RectLayout::Anchored(Anchor::kTopLeft, Vec2(LevelLayout::kPointsLeverLeft, -kRow1), LevelLayout::kPointsLeverSize),
        ScrollbarDirection::LeftToRight, 0.25f, InputAxisScrollbar::kCentre);
    // The stick stands after the lever's right end, tilting to the choice.
    Image* stick = UiFactory::CreateImage(scene, "TurnLiver", turn,
                                          RectLayout::Anchored(Anchor::kTopLeft, Vec2(LevelLayout::kPointsStickX, -kRow1 - 84.0f),
                                                               Vec2(14.0f, 58.0f), Vec2(0.5f, 0.0f)),
                                          Vec4(0.95f, 0.95f, 0.95f, 1.0f), UiShapes::RoundedRect(6));
    stick->SetRaycastTarget(false);
    // The knob is a child of the stick, anchored at its top, so it follows when the stick tilts
    // about its foot.
    UiFactory::CreateImage(scene, "TurnLiverKnob", &stick->GetGameObject(),
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f), Vec2(28.0f, 28.0f), Vec2(0.5f, 0.5f)), kRed,
                           UiShapes::Circle(64))
        ->SetRaycastTarget(false);
    Label(scene, "TurnLeverLeft", &lever->GetGameObject(),
          RectLayout::Anchored(Anchor::kLeft, Vec2(-2.0f, 0.0f), Vec2(30.0f, 40.0f), Vec2(1.0f, 0.5f)), "L", LevelLayout::kText);
    Label(scene, "TurnLeverRight", &lever->GetGameObject(),
          RectLayout::Anchored(Anchor::kRight, Vec2(2.0f, 0.0f), Vec2(30.0f, 40.0f), Vec2(0.0f, 0.5f)), "R", LevelLayout::kText);
    auto* axis = lever->GetGameObject().AddComponent<InputAxisScrollbar>();
    // The component needs both the stick and the axis name, and gets them before the listeners
    // that call it are added.
    axis->TurnLiver = stick->GetGameObject().GetComponent<RectTransform>();
    axis->axis = "Horizontal";
    lever->OnValueChanged().AddListener([axis](float v) { axis->HandleInput(v); }, axis);
    // Let go, the lever keeps the choice it was left at, as the turn buttons do.
    lever->OnReleased().AddListener([axis] { axis->HoldChoice(); }, axis);
}

/// A button of the bottom band's grid: `column` 0–2 from the left, `row` 1 (bottom) or 2.
RectLayout GridCell(int column, int row) {
    // The pivot is the lower right corner, so GridX gives a cell's right edge and the row constant
    // its foot. FitBottomBand relies on that foot pivot to recognise the row. A row other than 1
    // counts as the second.
    return RectLayout::Anchored(Anchor::kBottomRight, Vec2(LevelLayout::GridX(column), row == 1 ? kRow1 : kRow2),
                                Vec2(LevelLayout::kGridColumn, kControl), Vec2(1.0f, 0.0f));
}

// Builds what stays on screen in both layouts, in a group beside theirs, so switching between them
// leaves it alone. It holds the pause button, clock, lights, camera, doors, points, speedometer
// and key help.
GameObject* BuildSharedControls(Scene& scene, GameObject* root, TrainController& c) {
    GameObject* hud = Group(scene, "HUD", root);
    Button* pause = UiFactory::CreateButton(scene, "PauseBtn", hud,
                                            RectLayout::Anchored(Anchor::kTopLeft, Vec2(kMargin, -kRow1), Vec2(kControl, kControl)),
                                            "II", Style(kSlate, 34.0f));
    // The click passes the button's name to OnClick, so this string must match the one the
    // controller expects.
    pause->BindClick([&c](const std::string& s) { c.OnClick(s); }, "PauseBtn", &c);
    // The clock heads the read-outs of the right column.
    const RectLayout clock = RectLayout::Anchored(Anchor::kTopRight, Vec2(-kMargin, -LevelLayout::kReadOutTop),
                                                  LevelLayout::kReadOutSize);
    UiFactory::CreatePanel(scene, "TimePanel", hud, clock, kPanel, 16)->SetRaycastTarget(false);
    // The first text agrees with the default levelTime: 150 seconds is 02:30.
    c.Time_text = Label(scene, "Time_text", hud, clock, "Time 02:30", 32.0f);
    ActionButton(scene, "LightBtn", hud, GridCell(0, 2), "LIGHT", kAmber, [&c] { c.LightCheck(); }, &c, LevelLayout::kText);
    ActionButton(scene, "CameraBtn", hud, GridCell(1, 2), "CAMERA", kBlue, [&c] { c.CameraCheck(); }, &c, LevelLayout::kText);
    ActionButton(scene, "OpenDoorBtn", hud, GridCell(0, 1), "OPEN\nDOORS", kGreen, [&c] { c.OpenDoor(); }, &c,
                 LevelLayout::kText);
    ActionButton(scene, "CloseDoorBtn", hud, GridCell(1, 1), "CLOSE\nDOORS", kSlate, [&c] { c.CloseDoor(); }, &c,
                 LevelLayout::kText);
    BuildTurnControls(scene, hud, c);
    BuildSpeedometer(scene, hud, c);
    // The key help (once a key is used) in the top strip; the stop bar takes the strip near the station.
    const RectLayout strip = RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), LevelLayout::kTopStripInset,
                                                 -LevelLayout::kTopStripTop - LevelLayout::kTopStripHeight,
                                                 LevelLayout::kTopStripInset, LevelLayout::kTopStripTop);
    UiFactory::CreatePanel(scene, "KeyHelpPanel", hud, strip, kPanel, 14)->SetRaycastTarget(false);
    RectLayout lines = strip;
    // Makes the text area 16 units narrower and 8 lower than the panel, so the lines keep clear of
    // its edges.
    lines.sizeDelta -= Vec2(16.0f, 8.0f);
    Text* help = Label(scene, "KeyHelp", hud, lines,
                       "W/S throttle  Space brake  H horn\nR gear  L light  C camera  Esc pause\n1/Q left  2 straight  3/E right",
                       LevelLayout::kText, TextAnchor::MiddleCenter, FontStyle::Regular);
    help->SetLineSpacing(0.95f);
    // The three lines have to fit a strip of fixed height, so the text may get smaller rather than
    // spill out.
    help->SetShrinkToFit(true);
    help->SetColour(Vec4(1.0f, 1.0f, 1.0f, 0.9f));
    return hud;
}

}  // namespace

// Does nothing when there is no "LevelCanvas". Each call adds another BottomBandFit, and elements
// built afterwards are in none of its lists.
void FitBottomBand(Scene& scene) {
    GameObject* root = scene.FindIncludingInactive("LevelCanvas");
    if (root == nullptr) return;
    auto* fit = root->AddComponent<BottomBandFit>();
    fit->canvas = root->GetComponent<Canvas>();
    fit->rowHeight = kControl;
    fit->margin = kMargin;
    fit->gap = kGap;
    // Inactive objects are included because the cab layout is switched off at this point and its
    // controls need fitting too.
    for (RectTransform* r : root->GetComponentsInChildren<RectTransform>(true)) {
        const RectLayout& l = r->Layout();
        // Keeps elements whose anchors and pivot are all at the foot, where anchoredPosition.y is
        // the height of the lower edge and can be compared with a row. The dial's numbers, for
        // instance, are anchored at their parent's foot but have a centred pivot, so they are
        // passed over.
        if (l.anchorMin.y != 0.0f || l.anchorMax.y != 0.0f || l.pivot.y != 0.0f) continue;
        const std::string& name = r->GetGameObject().Name();
        // The levers stand at kRow1 as well, so they are picked out by name before the row tests;
        // otherwise they would be fitted as ordinary row controls.
        if (name == "scrollbar" || name == "Dashboard_Scrollbar") {
            fit->levers.push_back(r);
        } else if (name == "Speedometer" || name == "SpeedPanel" || name == "Speed_text") {
            fit->readOuts.push_back(r);
        } else if (l.anchoredPosition.y == kRow1) {
            // The exact comparison works because the builders place controls with these same
            // constants, unchanged. A control set even one unit off a row joins neither list.
            fit->row1.push_back(r);
        } else if (l.anchoredPosition.y == kRow2) {
            fit->row2.push_back(r);
        }
    }
}

// Returns the shared group, which stays active whichever layout is shown. It does not call
// FitBottomBand, which the caller runs once its own additions are in place.
GameObject* BuildLevelHud(Scene& scene, TrainController& controller, SoundManager& sound) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "LevelCanvas");
    canvas->SetReferenceResolution(LevelLayout::kReference);
    GameObject* root = &canvas->GetGameObject();
    // Both gears in both styles are handed over so the faces can be swapped later. LevelIcons
    // keeps each picture, so the toggles built below get the same ones, and the pixels are not
    // painted until they are first read.
    controller.Reverse_sprite = LevelIcons::Reverse(false);
    controller.Drive_sprite = LevelIcons::Drive(false);
    controller.Reverse_sprite_dashboard = LevelIcons::Reverse(true);
    controller.Drive_sprite_dashboard = LevelIcons::Drive(true);
    BuildNormalLayout(scene, root, controller, sound);
    BuildCabLayout(scene, root, controller, sound);
    GameObject* hud = BuildSharedControls(scene, root, controller);
    // The pop-ups come last, after all the controls they appear over.
    BuildLevelPopUps(scene, root, controller);
    return hud;
}

}  // namespace game
