// Automation commands driving a small UI through the input path, headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/script/InputCommands.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Plays short text scripts against a small UI built in memory and checks both what the controls
// did and how each failure is worded. A test makes a ScriptRig, whose constructor prepares
// services, systems, scene and controls before it registers the input commands on a ScriptRunner.
// Run then alternates one runner frame with one engine frame, so the input a command makes reaches
// the UI, whose listeners write into the rig's fields. A rig keeps its state between Run calls, so
// a control pressed by one script can be released by the next.
constexpr double kFrame = 1.0 / 60.0;

class TapCounter : public Component {
public:
    void OnTapped() override { ++taps; }
    int taps = 0;
};

/// Records the touches that game code polling the input system would see.
class TouchWatcher : public Component {
public:
    // Appends a copy of the current touches each frame, so one finger leaves a run of entries in
    // frame order: front() is its first frame and back() its last. The swipe tests rely on that
    // order.
    void Update() override {
        auto* input = GetEngine().GetSystem<InputSystem>();
        for (const Touch& t : input->Touches()) seen.push_back(t);
    }
    std::vector<Touch> seen;
};

/// A driving screen in miniature: pause button and pop-up, brake, lever, gear toggle, speed text.
struct ScriptRig {
    // The order matters: Screen is in the services before the systems are added, and the scene is
    // loaded and fetched before Build dereferences it. With the default empty screenshot function
    // the screenshot command fails with "no renderer (headless)".
    explicit ScriptRig(ScreenshotFunction screenshot = {}) {
        engine.GetServices().Set<Screen>(std::make_shared<Screen>());
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        // Nothing draws here: layout and touches work without the draw list.
        engine.AddSystem(std::make_unique<UiSystem>()).SetDrawEnabled(false);
        engine.Scenes().Register("Level", [](Scene&) {});
        engine.Scenes().LoadScene("Level");
        scene = engine.Scenes().ActiveScene();
        Build();
        RegisterInputCommands(runner, *input, std::move(screenshot));
    }

    // Makes a working control for the commands to use, plus one control for each reason a tap is
    // refused: inactive, locked, covered, zero size, off screen and transparent. Names and
    // positions are repeated in the scripts and expected messages below, so change them together.
    void Build() {
        GameObject* root = &UiFactory::CreateCanvas(*scene)->GetGameObject();
        // The handler reads popup when a click arrives, not when it is bound, so it can be bound
        // here although popup is assigned further down.
        auto handler = [this](const std::string& name) {
            clicks.push_back(name);
            if (name == "PauseBtn") popup->SetActive(true);
            if (name == "pResume") popup->SetActive(false);
        };
        UiFactory::CreateButton(*scene, "PauseBtn", root, RectLayout::Anchored(Anchor::kTopRight, {-20, -20}, {90, 90}), "II")
            ->BindClick(handler, "PauseBtn");
        // Brake reports only pressed and released and has no click handler, so using it changes
        // braking but adds nothing to clicks.
        Button* brake = UiFactory::CreateButton(*scene, "Brake", root, RectLayout::Anchored(Anchor::kBottomRight, {-40, 40}, {160, 120}), "BRAKE");
        brake->OnPressed().AddListener([this] { braking = true; });
        brake->OnReleased().AddListener([this] { braking = false; });
        lever = UiFactory::CreateScrollbar(*scene, "scrollbar", root, RectLayout::Anchored(Anchor::kBottomLeft, {60, 60}, {70, 400}, {0, 0}),
                                           ScrollbarDirection::BottomToTop, 0.2f);
        lever->OnValueChanged().AddListener([this](float v) { leverValues.push_back(v); });
        turn = UiFactory::CreateScrollbar(*scene, "TurnLever", root, RectLayout::Anchored(Anchor::kBottom, {0, 40}, {300, 70}, {0.5f, 0}),
                                          ScrollbarDirection::LeftToRight, 0.25f, 0.5f);
        // Springs back to 0.5 on release. This is what lets a test tell a slide with the finger
        // still down, which keeps its value, from one that let go, which always ends at 0.5.
        turn->OnReleased().AddListener([this] { turn->SetValue(0.5f); });
        gear = UiFactory::CreateToggle(*scene, "Rev_DriveBtn", root, RectLayout::Anchored(Anchor::kLeft, {200, 0}, {120, 80}), "R");
        gear->OnValueChanged().AddListener([this](bool on) { gearChanges.push_back(on); });
        UiFactory::CreateText(*scene, "Speed_text", root, RectLayout::Anchored(Anchor::kTop, {0, -30}, {200, 60}), "0");
        UiFactory::CreateText(*scene, "Label", root, RectLayout::Anchored(Anchor::kTop, {0, -100}, {200, 60}), "label");
        Button* hidden = UiFactory::CreateButton(*scene, "Hidden", root, RectLayout::Anchored(Anchor::kCenter, {-400, 0}, {100, 60}), "H");
        hidden->GetGameObject().SetActive(false);
        Button* locked = UiFactory::CreateButton(*scene, "Locked", root, RectLayout::Anchored(Anchor::kCenter, {-400, 100}, {100, 60}), "L");
        locked->SetInteractable(false);
        UiFactory::CreateButton(*scene, "Covered", root, RectLayout::Anchored(Anchor::kCenter, {300, 200}, {100, 60}), "C");
        // Blocker has the same anchor and offset as Covered, is larger, and is created after it,
        // so a touch aimed at Covered meets Blocker first.
        UiFactory::CreatePanel(*scene, "Blocker", root, RectLayout::Anchored(Anchor::kCenter, {300, 200}, {200, 100}), Vec4(0, 0, 0, 0.5f));
        Button* shrunk = UiFactory::CreateButton(*scene, "Shrunk", root, RectLayout::Anchored(Anchor::kCenter, {-200, 200}, {100, 60}), "S");
        shrunk->GetTransform().SetLocalScale(Vec3(0.0f));  // a pop-up button before its grow-in
        // The offset points outwards: 300 past the right edge with a width of 100 leaves the
        // button wholly outside, at least 200 away from the edge.
        UiFactory::CreateButton(*scene, "Outside", root, RectLayout::Anchored(Anchor::kRight, {300, 0}, {100, 60}), "O");
        GameObject* faded = &UiFactory::CreateRect(*scene, "Faded", root, RectLayout::Fill())->GetGameObject();
        // The zero alpha sits on the parent and not on Ghost itself, so Ghost is refused only if
        // the groups above a control are taken into account.
        faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
        UiFactory::CreateButton(*scene, "Ghost", faded, RectLayout::Anchored(Anchor::kCenter, {-200, -200}, {100, 60}), "G");

        popup = &UiFactory::CreatePanel(*scene, "PausePopUp", root, RectLayout::Anchored(Anchor::kCenter, {0, 0}, {500, 300}), Vec4(0.1f, 0.1f, 0.2f, 0.9f))
                     ->GetGameObject();
        UiFactory::CreateButton(*scene, "pResume", popup, RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 80}), "Resume")
            ->BindClick(handler, "pResume");
        // Switching off the panel also takes pResume out of use, though that button is never
        // switched off itself. Once PauseBtn activates the panel, "expect-active pResume" holds
        // without a further step.
        popup->SetActive(false);

        // A plain scene object with no UI parts. A tap can reach it only in tests that install a
        // scene projector and picker; otherwise the command says it cannot aim at scene objects.
        signal = scene->CreateObject("Signal");
        signalTaps = signal->AddComponent<TapCounter>();
        watcher = scene->CreateObject("Watcher")->AddComponent<TouchWatcher>();
        input->BindKey(Key::Back, [this] { ++backs; });
    }

    /// Runs a script to its end (or a frame cap); returns the failure message, "" on success.
    std::string Run(const std::string& script, int maxFrames = 2000) {
        // A script that does not load returns its message before any frame runs. Otherwise the
        // runner goes first in each pass, so that the engine frame after it handles what the
        // command fed in. The default cap of 2000 frames is about 33 s at 1/60 s each; reaching it
        // fails the test here, whatever message is returned.
        if (!runner.Load(script)) return runner.FailureMessage();
        for (int i = 0; i < maxFrames && !runner.Finished(); ++i) {
            runner.RunFrame(engine, kFrame);
            engine.Frame(kFrame);
        }
        EXPECT_TRUE(runner.Finished()) << "script did not finish";
        return runner.FailureMessage();
    }

    // Declared before runner, so it is built first and destroyed last, and outlives the commands
    // registered there with its input system. The raw pointers below refer to things the engine or
    // its scene holds; the rig does not own them.
    Engine engine;
    ScriptRunner runner;
    InputSystem* input = nullptr;
    Scene* scene = nullptr;
    GameObject* popup = nullptr;
    GameObject* signal = nullptr;
    TapCounter* signalTaps = nullptr;
    TouchWatcher* watcher = nullptr;
    Scrollbar* lever = nullptr;
    Scrollbar* turn = nullptr;
    Toggle* gear = nullptr;
    std::vector<std::string> clicks;
    std::vector<float> leverValues;
    std::vector<bool> gearChanges;
    bool braking = false;
    int backs = 0;
};

}  // namespace

TEST(InputCommands, AScriptPlaysTheScreenLikeAFinger) {
    ScriptRig rig;
    // The expect and wait lines are checks in themselves: a failed one ends up in the returned
    // message, so an empty string shows that the pop-up opened and closed at the right steps.
    const std::string failure = rig.Run(R"(
        expect-inactive PausePopUp
        tap PauseBtn
        wait-active PausePopUp 1
        expect-active pResume
        tap pResume
        expect-inactive PausePopUp
        slide scrollbar 0.6
        toggle Rev_DriveBtn on
        toggle Rev_DriveBtn on
        key back
        expect-text Speed_text 0
        expect-text PauseBtn II
    )");
    EXPECT_EQ(failure, "");
    EXPECT_EQ(rig.clicks, (std::vector<std::string>{"PauseBtn", "pResume"}));
    EXPECT_NEAR(rig.lever->Value(), 0.6f, 1e-3f);
    ASSERT_FALSE(rig.leverValues.empty());
    EXPECT_NEAR(rig.leverValues.back(), 0.6f, 1e-3f);
    EXPECT_GT(rig.leverValues.size(), 2u);  // the handle moved with the finger, frame by frame
    EXPECT_TRUE(rig.gear->IsOn());
    // The script asks for "on" twice but one change is recorded: toggle sets a state, and does not
    // tap a control that already has it.
    EXPECT_EQ(rig.gearChanges, (std::vector<bool>{true}));
    EXPECT_EQ(rig.backs, 1);
    EXPECT_EQ(rig.signalTaps->taps, 0);
    // No finger is left on the screen after the taps, the slide and the toggles.
    EXPECT_EQ(rig.input->TouchCount(), 0);
}

TEST(InputCommands, PrintTextWritesWhatTheScreenShowsOnStandardOutput) {
    ScriptRig rig;
    testing::internal::CaptureStdout();
    const std::string failure = rig.Run("print-text Speed_text\nprint-text PauseBtn");
    // The capture ends before the first check, because the test framework reports failures on
    // standard output too and the report would be swallowed.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(printed, "Speed_text=0\nPauseBtn=II\n");
}

TEST(InputCommands, PrintControlsListsTheUsableControlsWithTheirScreenRectangles) {
    ScriptRig rig;
    rig.engine.GetServices().Get<Screen>()->safeArea = Screen::Insets{30.0f, 20.0f, 0.0f, 10.0f};
    testing::internal::CaptureStdout();
    EXPECT_EQ(rig.Run("print-controls"), "");
    const std::string printed = testing::internal::GetCapturedStdout();
    // The safe area is printed as edges, not as a size: insets of 30 and 20 turn the width 0..1280
    // into 30..1260, and insets of 0 and 10 turn the height 0..720 into 10..720.
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "screen 1280 720 safe 30 10 1260 720");
    // The space after each name ends it, so a longer name with the same start cannot match.
    for (const char* usable : {"control PauseBtn ", "control Brake ", "control scrollbar ", "control Rev_DriveBtn "}) {
        EXPECT_NE(printed.find(usable), std::string::npos) << usable << " missing from\n" << printed;
    }
    // Switched off, locked or faded out: not a control a finger could use now.
    for (const char* unusable : {" Hidden ", " Locked ", " Ghost ", " pResume "}) {
        EXPECT_EQ(printed.find(unusable), std::string::npos) << unusable << " listed in\n" << printed;
    }
}

TEST(InputCommands, PressHoldsUntilReleaseAndAHeldLeverSlidesWithoutLettingGo) {
    ScriptRig rig;
    ASSERT_EQ(rig.Run("press Brake\nwait 0.5"), "");
    // Read between two scripts: the press outlives the script that made it, and braking is still
    // true after the wait of 0.5 s, about 30 frames.
    const bool brakingDuringWait = rig.braking;
    ASSERT_EQ(rig.Run("release Brake"), "");
    EXPECT_TRUE(brakingDuringWait);
    EXPECT_FALSE(rig.braking);
    EXPECT_TRUE(rig.clicks.empty());  // the brake has no click handler

    // The finger is already down when the slide starts, so the slide moves that finger and leaves
    // it down. The value stays at 0.8 and the spring acts only at the release below.
    ASSERT_EQ(rig.Run("press TurnLever\nslide TurnLever 0.8"), "");
    EXPECT_NEAR(rig.turn->Value(), 0.8f, 1e-3f);
    EXPECT_TRUE(rig.turn->IsPressed());
    ASSERT_EQ(rig.Run("release TurnLever"), "");
    EXPECT_FLOAT_EQ(rig.turn->Value(), 0.5f);  // it springs back when let go

    // An unpressed lever slides and is let go: the spring wins, so the slide sees 0.2 before release.
    ASSERT_EQ(rig.Run("slide TurnLever 0.2"), "");
    EXPECT_FLOAT_EQ(rig.turn->Value(), 0.5f);
}

TEST(InputCommands, FailuresSayWhy) {
    struct Case {
        const char* script;
        // Matched as a part of the message, so most cases give just the telling words. The first
        // and last cases also fix the prefix, which holds the script's line number counted from 1
        // and the command.
        const char* reason;
    } cases[] = {
        {"tap Missing", "script:1: tap: no object named 'Missing'"},
        {"tap Hidden", "'Hidden' is inactive"},
        {"tap Covered", "'Covered' is covered by 'Blocker'"},
        {"tap Locked", "'Locked' is not interactable"},
        {"tap Ghost", "'Ghost' is not visible (transparent)"},
        {"tap Shrunk", "'Shrunk' is not visible (zero size)"},
        {"tap Outside", "'Outside' is off screen"},
        {"tap Label", "'Label' is not a control"},
        {"tap Signal", "cannot aim at scene objects"},
        {"press Speed_text", "'Speed_text' is not a control"},
        {"slide PauseBtn 0.5", "'PauseBtn' is not a scrollbar"},
        {"slide scrollbar 2", "from 0 to 1"},
        {"release PauseBtn", "'PauseBtn' is not pressed"},
        {"toggle Rev_DriveBtn maybe", "say on or off"},
        {"toggle PauseBtn on", "not a toggle"},
        {"key hyper", "unknown key 'hyper'"},
        {"expect-text Speed_text 99", "shows \"0\", expected \"99\""},
        {"print-text Missing", "print-text: no object named 'Missing'"},
        {"print-text Hidden", "print-text: 'Hidden' is inactive"},
        {"expect-active PausePopUp", "'PausePopUp' is inactive"},
        {"expect-inactive PauseBtn", "it is active"},
        {"wait-active PausePopUp 0.5", "'PausePopUp' did not become active within 0.5 s"},
        {"wait-inactive PauseBtn 0.25", "did not become inactive within 0.25 s"},
        {"screenshot out.png", "no renderer (headless)"},
        {"tap PauseBtn\ntap Nothing", "script:2: tap: no object named 'Nothing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case gets a fresh rig, since a script may change the screen before it fails: the
        // last one taps PauseBtn and so opens the pop-up over the centre.
        ScriptRig rig;
        const std::string failure = rig.Run(c.script);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    }
}

TEST(InputCommands, WaitActiveTimesOutInUnscaledTime) {
    ScriptRig rig;
    rig.engine.Clock().SetTimeScale(0.0);  // a paused game: script time still runs
    // 0.5 s is 30 frames of 1/60 s, well under the cap of 100. If the wait ran on the scaled clock
    // it would stand still at scale 0, and Run would report an unfinished script instead of this
    // message.
    const std::string failure = rig.Run("wait-active PausePopUp 0.5", 100);
    EXPECT_NE(failure.find("within 0.5 s"), std::string::npos) << failure;
}

TEST(InputCommands, SwipeIsAFingerMovingAcrossTheScreenWithYCountedFromTheTop) {
    ScriptRig rig;
    ASSERT_EQ(rig.Run("swipe 400 300 700 450 0.25"), "");
    const auto& seen = rig.watcher->seen;
    ASSERT_GE(seen.size(), 5u);
    // Touches count y from the bottom of the 720 px window.
    EXPECT_EQ(seen.front().phase, TouchPhase::Began);
    // The script counts y from the top, so its 300 becomes 720 - 300 = 420 here, and the end at
    // 450 becomes 270.
    EXPECT_EQ(seen.front().position, Vec2(400, 420));
    EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
    EXPECT_EQ(seen.back().position, Vec2(700, 270));
    int moved = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].fingerId, seen[0].fingerId);
        if (seen[i].phase == TouchPhase::Moved) {
            ++moved;
            EXPECT_GE(seen[i].position.x, seen[i - 1].position.x);
        }
    }
    // The lower limit leaves room for the frames reported as Began and Ended, which are not
    // counted as movement.
    EXPECT_GE(moved, 10);  // about 15 frames of movement in 0.25 s
    // Faded fills the whole canvas, yet a touch on this free spot does not count as being over the
    // UI.
    EXPECT_FALSE(seen.front().overUi);
}

TEST(InputCommands, ASwipeOffTheScreenIsHeldToItsEdges) {
    ScriptRig rig;
    // Both numbers lie within the accepted range of -100000 to 100000, so the swipe is carried out
    // and its points are limited, not refused.
    ASSERT_EQ(rig.Run("swipe 640 360 90000 -5000 0.2"), "");
    const auto& seen = rig.watcher->seen;
    ASSERT_GE(seen.size(), 3u);
    // The limit holds along the whole path, not just at its end.
    for (const auto& touch : seen) {
        EXPECT_GE(touch.position.x, 0.0f);
        EXPECT_LE(touch.position.x, 1280.0f);
        EXPECT_GE(touch.position.y, 0.0f);
        EXPECT_LE(touch.position.y, 720.0f);
    }
    // 5000 above the top is y = 720 + 5000 = 5720 from the bottom, held to 720; x = 90000 is held
    // to 1280.
    EXPECT_EQ(seen.back().position, Vec2(1280, 720)) << "5000 px above the top edge";
}

TEST(InputCommands, NumbersOutOfRangeAreRefusedAndWordsQuotedShort) {
    // Strings and not character pointers, because the last two scripts and reasons are put
    // together at run time and the case has to own them.
    struct Case {
        std::string script;
        std::string reason;
    };
    const Case cases[] = {
        {"swipe 0 0 1e300 0 1", "from -100000 to 100000, not '1e300'"},
        {"swipe nan 0 10 10 1", "not 'nan'"},
        {"swipe 0 0 10 10 1e9", "time must be a number of seconds from 0 to 3600"},
        {"swipe 0 0 10 10 -1", "from 0 to 3600"},
        {"wait-active PauseBtn 1e300", "timeout must be a number of seconds from 0 to 86400"},
        {"slide scrollbar inf", "from 0 to 1"},
        {"tap " + std::string(10'000'000, 'n'), "no object named '" + std::string(80, 'n') + "...'"},
        {"expect-text Speed_text " + std::string(5000, 'x'), "expected \"" + std::string(80, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        // Shortened because one script holds ten million characters, which would flood the test
        // output.
        SCOPED_TRACE(c.script.substr(0, 40));
        ScriptRig rig;
        const std::string failure = rig.Run(c.script);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure.substr(0, 300);
        // Words are cut to 80 characters plus "...", which keeps the message short however long
        // the script's word is.
        EXPECT_LT(failure.size(), 260u);
    }
}

TEST(InputCommands, TapReachesSceneObjectsThroughTheProjectorAndPicker) {
    ScriptRig rig;
    GameObject* other = rig.scene->CreateObject("Other");
    GameObject* underFinger = rig.signal;
    // Gives the screen point where a tap on an object should land. An empty result means there is
    // no such point, and the command reports the object as off screen.
    rig.input->SetSceneProjector([](Engine&, GameObject& g) -> std::optional<Vec2> {
        if (g.Name() == "Signal") return Vec2(500, 400);
        return std::nullopt;
    });
    // Names the object found at the tapped point. It captures underFinger by reference, so
    // assigning the variable later changes the answer without installing a new picker.
    rig.input->SetScenePicker([&](Engine&, Vec2) { return underFinger; });
    EXPECT_EQ(rig.Run("tap Signal\ntap Signal"), "");
    EXPECT_EQ(rig.signalTaps->taps, 2);

    underFinger = other;
    EXPECT_NE(rig.Run("tap Signal").find("'Signal' is covered by 'Other'"), std::string::npos);
    // The picker would now accept Other, but the projector has no point for it, so the tap fails
    // before it gets that far.
    EXPECT_NE(rig.Run("tap Other").find("'Other' is off screen"), std::string::npos);
    EXPECT_EQ(rig.signalTaps->taps, 2);
}

TEST(InputCommands, ScreenshotCallsTheRenderer) {
    std::vector<std::string> paths;
    bool ok = true;
    // Stands in for the renderer: it writes no file, notes the path and returns ok. As ok is
    // captured by reference, the same rig can succeed first and fail next.
    ScriptRig rig([&](const std::string& p) {
        paths.push_back(p);
        return ok;
    });
    EXPECT_EQ(rig.Run("screenshot /tmp/menu.png"), "");
    ok = false;
    EXPECT_NE(rig.Run("screenshot /tmp/denied.png").find("could not write /tmp/denied.png"), std::string::npos);
    // The refused path is listed too, so the failure came from the function's result and not from
    // a check made before calling it.
    EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/menu.png", "/tmp/denied.png"}));
}
