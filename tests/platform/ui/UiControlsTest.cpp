// Buttons, scrollbars and toggles driven by pointers through the UI system.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PressBounce.h"
#include "platform/ui/UiShapes.h"

using namespace engine;
using engine::testing::UiTestScene;

namespace {

/// A button 200×100 at the screen centre with every event recorded.
struct ButtonRig {
    // Each rig has its own scene and system, so no pointer state or log carries over from one rig
    // to the next.
    UiTestScene t;
    Button* button = nullptr;
    std::vector<std::string> events;

    // The listeners capture this, so a rig has to stay where it was built and must not be copied
    // or moved.
    ButtonRig() {
        button = UiFactory::CreateButton(*t.scene, "PauseBtn", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 100}), "Pause");
        button->OnPressed().AddListener([this] { events.push_back("pressed"); });
        button->OnReleased().AddListener([this] { events.push_back("released"); });
        // The bound argument comes back to the handler with the click, which is why the log reads
        // "click:PauseBtn".
        button->BindClick([this](const std::string& arg) { events.push_back("click:" + arg); }, "PauseBtn");
    }
    // Joins the events with single spaces in the order they fired. No events gives an empty
    // string, which the tests compare with "".
    std::string Log() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

enum class Step { Down, Move, Up, Cancel };
struct PointerStep {
    Step step;
    Vec2 at;
};

// Feeds the steps straight to the UI system without running a frame, so whatever a test sees
// afterwards happened inside the pointer calls. Cancel ignores the position in its step.
void Drive(UiTestScene& t, const std::vector<PointerStep>& steps, int pointer = 1) {
    for (const PointerStep& s : steps) {
        switch (s.step) {
            case Step::Down: t.ui->PointerDown(t.engine, pointer, s.at); break;
            case Step::Move: t.ui->PointerMove(t.engine, pointer, s.at); break;
            case Step::Up: t.ui->PointerUp(t.engine, pointer, s.at); break;
            case Step::Cancel: t.ui->PointerCancel(t.engine, pointer); break;
        }
    }
}

// The centre of a 1280x720 screen, and so the centre of the button, which covers x 540 to 740 and
// y 310 to 410.
constexpr Vec2 kIn{640, 360};
// 5 units in from the right side of the button and 10 in from the side at y = 410.
constexpr Vec2 kEdge{735, 400};  // inside the rect
constexpr Vec2 kOff{1000, 600};

}  // namespace

TEST(ButtonEvents, PressReleaseClickSequences) {
    struct Case {
        const char* name;
        std::vector<PointerStep> steps;
        // A press is answered by one release however it ends. The click follows the release, and
        // comes only when the finger lifts over the button it pressed.
        const char* expected;
    } cases[] = {
        {"tap", {{Step::Down, kIn}, {Step::Up, kIn}}, "pressed released click:PauseBtn"},
        {"drag inside", {{Step::Down, kIn}, {Step::Move, kEdge}, {Step::Up, kEdge}}, "pressed released click:PauseBtn"},
        {"drag off and release", {{Step::Down, kIn}, {Step::Move, kOff}, {Step::Up, kOff}}, "pressed released"},
        {"off and back", {{Step::Down, kIn}, {Step::Move, kOff}, {Step::Move, kIn}, {Step::Up, kIn}},
         "pressed released click:PauseBtn"},
        {"cancelled", {{Step::Down, kIn}, {Step::Cancel, kIn}}, "pressed released"},
        {"down elsewhere, up on it", {{Step::Down, kOff}, {Step::Up, kIn}}, ""},
        {"release without press", {{Step::Up, kIn}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so a press left hanging by one sequence cannot affect the next.
        ButtonRig rig;
        Drive(rig.t, c.steps);
        EXPECT_EQ(rig.Log(), c.expected);
        // Whatever the sequence, nothing may stay held afterwards, including after a cancel.
        EXPECT_FALSE(rig.button->IsPressed());
    }
}

TEST(ButtonEvents, TakesTheTouchWhileHeldAndOnlyItsOwnPointer) {
    ButtonRig rig;
    // A true result tells the caller that the UI took the touch. The capture then ties pointer 1
    // to this button until it lifts.
    EXPECT_TRUE(rig.t.ui->PointerDown(rig.t.engine, 1, kIn));
    EXPECT_TRUE(rig.button->IsPressed());
    EXPECT_TRUE(rig.t.ui->IsCaptured(1));
    EXPECT_EQ(rig.t.ui->PressedControl(1), rig.button);
    // Another finger lifting elsewhere does not release it.
    EXPECT_FALSE(rig.t.ui->PointerDown(rig.t.engine, 2, kOff));
    // The second pointer went down on an empty place, where the call returned false. Its lift has
    // to be matched by pointer id, or it would end the press of the first.
    rig.t.ui->PointerUp(rig.t.engine, 2, kOff);
    EXPECT_EQ(rig.Log(), "pressed");
    rig.t.ui->PointerUp(rig.t.engine, 1, kIn);
    EXPECT_FALSE(rig.t.ui->IsCaptured(1));
    EXPECT_EQ(rig.Log(), "pressed released click:PauseBtn");
}

TEST(ButtonEvents, NotInteractableTakesTheTouchButFiresNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "button off" : "panel group off");
        ButtonRig rig;
        if (variant == 0) {
            rig.button->SetInteractable(false);
        } else {
            // The group sits on the root, above the button, so the button has to take the state of
            // its ancestors into account and not just its own flag.
            rig.t.Root()->AddComponent<CanvasGroup>()->SetInteractable(false);
        }
        // A disabled button still takes the touch, so the press does not fall through to whatever
        // lies behind it.
        EXPECT_TRUE(rig.t.ui->PointerDown(rig.t.engine, 1, kIn));
        rig.t.ui->PointerUp(rig.t.engine, 1, kIn);
        EXPECT_EQ(rig.Log(), "");
    }
}

TEST(ButtonEvents, GoneWhileHeldLetsGoWithoutAClick) {
    // A held button whose layout goes away (hidden, a parent hidden, or switched
    // off) is released at once; the finger that lifts later does nothing more.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the button as their argument.
        void (*takeAway)(Button&);
    } cases[] = {
        {"hidden", [](Button& b) { b.GetGameObject().SetActive(false); }},
        {"parent hidden", [](Button& b) { b.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"switched off", [](Button& b) { b.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonRig rig;
        rig.t.ui->PointerDown(rig.t.engine, 1, kIn);
        c.takeAway(*rig.button);
        // The release is logged before any frame or pointer call, so it comes from the hiding
        // itself. Game code that holds something while a button is down therefore gets its
        // release.
        EXPECT_EQ(rig.Log(), "pressed released");
        rig.t.ui->PointerUp(rig.t.engine, 1, kIn);
        // The same log as before the lift: no second release and no click.
        EXPECT_EQ(rig.Log(), "pressed released");
        EXPECT_FALSE(rig.button->IsPressed());
    }
}

TEST(ButtonEvents, ATapOnAButtonThatMovesUnderTheFingerActs) {
    // The finger goes down on the button and lifts where it went down, while the
    // button has moved away from it (a card growing in); a slide off still does not tap.
    for (const bool slide : {false, true}) {
        SCOPED_TRACE(slide ? "slid off" : "tapped");
        ButtonRig rig;
        rig.t.ui->PointerDown(rig.t.engine, 1, kIn);
        // Moved by (300, -200), the 200x100 button no longer covers the point where the finger
        // went down.
        rig.button->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(300.0f, -200.0f));
        // Lifting at the press point counts as a tap even though the button has left. 40 units to
        // the right is still inside the old rectangle but not over the button now, so this lift
        // gives a release without a click.
        rig.t.ui->PointerUp(rig.t.engine, 1, slide ? kIn + Vec2(40.0f, 0.0f) : kIn);
        EXPECT_EQ(rig.Log(), slide ? "pressed released" : "pressed released click:PauseBtn");
    }
}

TEST(ButtonEvents, HiddenWhenNotHeldOrDestroyedWhileHeldFiresNothing) {
    ButtonRig idle;
    idle.button->GetGameObject().SetActive(false);
    // Hiding a button that nobody holds must not invent a release.
    EXPECT_EQ(idle.Log(), "");

    ButtonRig held;
    held.t.ui->PointerDown(held.t.engine, 1, kIn);
    held.t.engine.Destroy(held.button->GetGameObject());
    // Unlike hiding, destroying a held button does not fire its release, so listeners cannot count
    // on one when the object goes away.
    EXPECT_EQ(held.Log(), "pressed");
}

TEST(ButtonEvents, BindingEndsWithItsOwner) {
    ButtonRig rig;
    GameObject* handlerObject = rig.t.scene->CreateObject("Handler");
    int calls = 0;
    std::string passed;
    // The lambda refers to locals of this test, while its lifetime is tied to handlerObject, the
    // owner passed last.
    rig.button->BindClick([&](const std::string& arg) { ++calls; passed = arg; }, "pResume", handlerObject);
    EXPECT_EQ(rig.button->Argument(), "pResume");
    Drive(rig.t, {{Step::Down, kIn}, {Step::Up, kIn}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(passed, "pResume");
    // Removes the owner while the button lives on. The second tap then has to leave calls at 1, so
    // a handler does not outlive the object it belongs to.
    rig.t.engine.DestroyImmediate(*handlerObject);
    Drive(rig.t, {{Step::Down, kIn}, {Step::Up, kIn}});
    EXPECT_EQ(calls, 1);
}

TEST(ButtonEvents, HandlersMayDestroyTheButtonTheyBelongTo) {
    // Outside a frame destruction is immediate: a close button that destroys its own panel.
    UiTestScene t;
    GameObject* panel = &UiFactory::CreateRect(*t.scene, "PopUp", t.Root(), RectLayout::Fill())->GetGameObject();
    Button* close = UiFactory::CreateButton(*t.scene, "Close", panel, RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 100}), "X");
    int afterwards = 0;
    // Destroys the button in the middle of its own release event. The event still has a listener
    // to go and the click has yet to come.
    close->OnReleased().AddListener([&] { t.engine.Destroy(*panel); });
    // Counts anything that still runs after the destruction. Both this listener and the click have
    // to be dropped.
    close->OnReleased().AddListener([&] { ++afterwards; });
    close->OnClick().AddListener([&] { ++afterwards; });
    EXPECT_TRUE(t.ui->PointerDown(t.engine, 1, kIn));
    t.ui->PointerUp(t.engine, 1, kIn);
    // Looked up by name, because panel and close point to destroyed objects from here on.
    EXPECT_EQ(t.scene->FindIncludingInactive("Close"), nullptr);
    EXPECT_EQ(afterwards, 0);
    // Nothing is left at that place, so the touch is no longer taken.
    EXPECT_FALSE(t.ui->PointerDown(t.engine, 1, kIn));
}

TEST(ButtonEvents, PressedTintFollowsTheFinger) {
    ButtonRig rig;
    Graphic* bg = rig.button->TargetGraphic();
    ASSERT_NE(bg, nullptr);
    rig.t.ui->PointerDown(rig.t.engine, 1, kIn);
    // No frame runs in this test, so the tint is brought up to date by hand.
    rig.button->RefreshTint();
    EXPECT_LT(bg->Tint().r, 1.0f);
    rig.t.ui->PointerMove(rig.t.engine, 1, kOff);
    rig.button->RefreshTint();
    // Off the button the tint is plain white again, although the finger is still down and the
    // button still has the press.
    EXPECT_EQ(bg->Tint(), Vec4(1.0f));
}

// ---- scrollbar ------------------------------------------------------------------

namespace {

/// A 400×40 lever at the screen centre (x 440–840), handle a fifth of the track (80 units).
struct ScrollRig {
    // Built from the constructor's initialiser list, since the screen size has to be known before
    // the canvas exists.
    UiTestScene t;
    Scrollbar* bar = nullptr;
    std::vector<float> values;
    int released = 0;

    explicit ScrollRig(ScrollbarDirection dir = ScrollbarDirection::LeftToRight, Vec2 screen = Vec2(1280, 720))
        : t(static_cast<int>(screen.x), static_cast<int>(screen.y)) {
        const bool vertical = dir == ScrollbarDirection::BottomToTop || dir == ScrollbarDirection::TopToBottom;
        // The long side follows the direction, so the track is 400 units in every case and the
        // same numbers serve all four.
        const Vec2 size = vertical ? Vec2(40, 400) : Vec2(400, 40);
        bar = UiFactory::CreateScrollbar(*t.scene, "scrollbar", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, size), dir, 0.2f);
        // Records each notified change, whether it came from a finger or from code. Tests that set
        // a start value clear the list before they count.
        bar->OnValueChanged().AddListener([this](float v) { values.push_back(v); });
        bar->OnReleased().AddListener([this] { ++released; });
    }
    /// Screen x (or y) of the track point `units` from the track's start.
    Vec2 Along(float units) const {
        const float s = t.canvas->ScaleFactor();
        const Vec2 centre = t.canvas->ScreenSize() * 0.5f;
        return bar->IsVertical() ? centre + Vec2(0, (units - 200.0f) * s) : centre + Vec2((units - 200.0f) * s, 0);
    }
};

}  // namespace

TEST(ScrollbarDrag, PressOnTheTrackJumpsThenDragFollowsTheFinger) {
    // Two screen sizes, so that a mix-up of pixels and canvas units shows in one of them.
    for (Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
        SCOPED_TRACE(screen.x);
        ScrollRig rig(ScrollbarDirection::LeftToRight, screen);
        // Handle centre travels from 40 to 360 units along the track.
        rig.t.ui->PointerDown(rig.t.engine, 1, rig.Along(360));
        // The 80 unit handle leaves 400 - 80 = 320 units of travel, so the value is (units - 40) /
        // 320. 360 gives 1, 200 gives 0.5 and 120 gives 0.25.
        EXPECT_NEAR(rig.bar->Value(), 1.0f, 1e-4f);
        rig.t.ui->PointerMove(rig.t.engine, 1, rig.Along(200));
        EXPECT_NEAR(rig.bar->Value(), 0.5f, 1e-4f);
        rig.t.ui->PointerMove(rig.t.engine, 1, rig.Along(-500));  // beyond the start: clamped
        EXPECT_EQ(rig.bar->Value(), 0.0f);
        rig.t.ui->PointerMove(rig.t.engine, 1, rig.Along(120));
        EXPECT_NEAR(rig.bar->Value(), 0.25f, 1e-4f);
        rig.t.ui->PointerUp(rig.t.engine, 1, rig.Along(120));
        // One call for the press and one for each of the three moves. Lifting at the last position
        // changes nothing and adds no call.
        ASSERT_EQ(rig.values.size(), 4u);
        EXPECT_EQ(rig.released, 1);
        EXPECT_NEAR(rig.values.back(), 0.25f, 1e-4f);
    }
}

TEST(ScrollbarDrag, GrabbingTheHandleKeepsItUnderTheFinger) {
    ScrollRig rig;
    rig.bar->SetValue(0.5f);  // handle centre at 200 units, spanning 160–240
    // SetValue notifies too, so its call is removed before the press is judged.
    rig.values.clear();
    rig.t.ui->PointerDown(rig.t.engine, 1, rig.Along(230));  // on the handle, 30 right of its centre
    // A press on the handle must not centre it under the finger, which would make it jump by 30
    // units.
    EXPECT_TRUE(rig.values.empty());
    EXPECT_EQ(rig.bar->Value(), 0.5f);
    rig.t.ui->PointerMove(rig.t.engine, 1, rig.Along(262));  // 32 units = 0.1 of the travel
    // The grab offset of 30 is kept: the handle centre goes to 262 - 30 = 232, and (232 - 40) /
    // 320 is 0.6.
    EXPECT_NEAR(rig.bar->Value(), 0.6f, 1e-4f);
}

TEST(ScrollbarDrag, DirectionsMapTheFingerToTheValue) {
    struct Case {
        ScrollbarDirection dir;
        float at;  // units from the track's start (left or bottom)
        // The reversed directions give one minus the plain value: 120 units is 0.25 from the left
        // or bottom and 0.75 counted from the other end.
        float value;
    } cases[] = {
        {ScrollbarDirection::LeftToRight, 120, 0.25f},  {ScrollbarDirection::RightToLeft, 120, 0.75f},
        {ScrollbarDirection::BottomToTop, 120, 0.25f},  {ScrollbarDirection::TopToBottom, 120, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        ScrollRig rig(c.dir);
        rig.t.ui->PointerDown(rig.t.engine, 1, rig.Along(c.at));
        EXPECT_NEAR(rig.bar->Value(), c.value, 1e-4f);
        // The handle is drawn where the value says, and the round trip holds.
        const Vec2 p = rig.bar->ScreenPointForValue(c.value);
        // The press was on the track, so the handle centre now lies under the finger, and the
        // point computed for the value has to match it.
        EXPECT_NEAR(glm::distance(p, rig.Along(c.at)), 0.0f, 1e-3f);
        // ValueAtScreenPoint has to undo ScreenPointForValue in all four directions. Reversing
        // just one of the two would break this check.
        EXPECT_NEAR(rig.bar->ValueAtScreenPoint(p), c.value, 1e-4f);
        const UiRect handle = rig.bar->HandleRect()->ScreenRect();
        EXPECT_TRUE(handle.Contains(p));
    }
}

TEST(ScrollbarValue, SetByCodeNotifiesOnChangeAndClamps) {
    ScrollRig rig;
    rig.bar->SetValue(0.3f);
    rig.bar->SetValue(0.3f);  // no change: no call
    // Beyond the range, so it is stored and reported as 1.
    rig.bar->SetValue(7.0f);
    // Changes the value silently, so the list below holds just 0.3 and 1.
    rig.bar->SetValueWithoutNotify(0.6f);
    ASSERT_EQ(rig.values.size(), 2u);
    EXPECT_FLOAT_EQ(rig.values[0], 0.3f);
    EXPECT_FLOAT_EQ(rig.values[1], 1.0f);
    EXPECT_FLOAT_EQ(rig.bar->Value(), 0.6f);
    rig.bar->SetNumberOfSteps(3);  // 0, 0.5, 1
    // Setting the number of steps snaps the present value at once: 0.6 is nearest to 0.5.
    EXPECT_FLOAT_EQ(rig.bar->Value(), 0.5f);
}

TEST(ScrollbarValue, ALeverThatSpringsBackOnRelease) {
    ScrollRig rig;
    rig.bar->SetValue(0.5f);
    // Changes the value from inside the release event, so the bar must already have let go of the
    // finger's value by then or it would overwrite the reset.
    rig.bar->OnReleased().AddListener([&] { rig.bar->SetValue(0.5f); });
    rig.values.clear();
    // The handle centre is at 200 for a value of 0.5, so the press changes nothing and is not
    // notified.
    rig.t.ui->PointerDown(rig.t.engine, 1, rig.Along(200));
    rig.t.ui->PointerMove(rig.t.engine, 1, rig.Along(296));
    // (296 - 40) / 320 is 0.8.
    EXPECT_NEAR(rig.bar->Value(), 0.8f, 1e-4f);
    rig.t.ui->PointerUp(rig.t.engine, 1, rig.Along(296));
    EXPECT_FLOAT_EQ(rig.bar->Value(), 0.5f);
    // 0.8 from the drag and 0.5 from the spring back, which is notified like any other change.
    ASSERT_EQ(rig.values.size(), 2u);
    EXPECT_FLOAT_EQ(rig.values.back(), 0.5f);
}

TEST(ScrollbarValue, ALeverHiddenWhileHeldIsLetGo) {
    ScrollRig rig;
    rig.t.ui->PointerDown(rig.t.engine, 1, rig.Along(200));
    rig.bar->GetGameObject().SetActive(false);
    // Hiding fires the release straight away, so a lever that resets on release is not left stuck.
    // The lift that follows must not fire a second one.
    EXPECT_EQ(rig.released, 1);
    rig.t.ui->PointerUp(rig.t.engine, 1, rig.Along(200));
    EXPECT_EQ(rig.released, 1);
}

// ---- toggle --------------------------------------------------------------------

TEST(ToggleEvents, TapFlipsDragOffDoesNotAndCheckmarkFollows) {
    UiTestScene t;
    Toggle* toggle = UiFactory::CreateToggle(*t.scene, "Rev_DriveBtn", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {120, 80}));
    std::vector<bool> changes;
    toggle->OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    ASSERT_NE(toggle->Checkmark(), nullptr);
    // A new toggle starts off. Its checkmark exists from the start and is switched on and off with
    // the state.
    EXPECT_FALSE(toggle->Checkmark()->Enabled());

    Drive(t, {{Step::Down, kIn}, {Step::Up, kIn}});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->Checkmark()->Enabled());
    Drive(t, {{Step::Down, kIn}, {Step::Move, kOff}, {Step::Up, kOff}});
    // Lifting outside is no tap, so the state stays as the first tap left it.
    EXPECT_TRUE(toggle->IsOn());
    Drive(t, {{Step::Down, kIn}, {Step::Up, kIn}});
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    // The two taps and SetIsOn are reported. The drag off and the silent change are not. The
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST(ToggleEvents, PictureCanBeSwapped) {
    UiTestScene t;
    Toggle* toggle = UiFactory::CreateToggle(*t.scene, "Rev_DriveBtn", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {120, 80}));
    SpritePtr drive = Sprite::FromTexture(Texture::Solid(4, 4, 0, 200, 0));
    toggle->SetSprite(drive);
    // TargetGraphic returns the general Graphic type, and the sprite can be read only from an
    // Image.
    auto* image = dynamic_cast<Image*>(toggle->TargetGraphic());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), drive);
}

TEST(PressBounce, SwellsOnAPressAndSettlesInRealTimeNeverBelowItsSize) {
    ButtonRig rig;
    auto* bounce = rig.button->GetGameObject().AddComponent<PressBounce>();
    // The bounce does not watch the button itself here. It starts because this listener calls
    // Press.
    rig.button->OnPressed().AddListener([bounce] { bounce->Press(); });
    // With game time stopped, the animation can finish only if it runs on the real frame time.
    rig.t.engine.Clock().SetTimeScale(0.0);  // a paused game
    // A finger near the button's edge presses, holds through the bounce, and lifts there.
    rig.t.ui->PointerDown(rig.t.engine, 1, kEdge);
    float largest = 1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        rig.t.engine.Frame(1.0 / 60.0);
        const float scale = rig.button->GetTransform().LocalScale().x;
        // The finger is 95 units from the centre of a button 100 units wide on each side. A scale
        // below 0.95 would pull the edge out from under it and lose the click.
        EXPECT_GE(scale, 1.0f) << "frame " << frame;
        largest = std::max(largest, scale);
    }
    EXPECT_GT(largest, 1.04f);
    // The bounce has to be over within these 30 frames, half a second, and leave a scale of
    // exactly 1, so repeated presses cannot add up to a lasting change of size.
    EXPECT_FALSE(bounce->Bouncing());
    EXPECT_EQ(rig.button->GetTransform().LocalScale(), Vec3(1.0f));
    rig.t.ui->PointerUp(rig.t.engine, 1, kEdge);
    EXPECT_EQ(rig.Log(), "pressed released click:PauseBtn");
}
