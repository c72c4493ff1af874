// Touch phases, keys and bindings, SDL event translation, and taps that reach
// either a widget or a scene object, never both.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine with one empty active scene, stepped by hand. The engine owns both systems, so the raw
// pointers hold only as long as the rig does. Each test builds its own rig and so starts with no
// touches, keys or bindings left over.
struct InputRig {
    InputRig() {
        auto screen = std::make_shared<Screen>();
        // The positions expected below rest on the size of a default Screen, 1280 by 720. A finger
        // at 0.25 of the width lands on x = 320, and a mouse y of 20 becomes 720 - 20 = 700.
        engine.GetServices().Set<Screen>(screen);
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        ui = &engine.AddSystem(std::make_unique<UiSystem>());
        // Layout and hit tests still run with drawing off, as the button clicks in the Taps tests
        // show.
        ui->SetDrawEnabled(false);
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        // Read once, straight after LoadScene and with no frame between, so the scene has to be
        // active when LoadScene returns. A test that loaded another scene would have to read this
        // pointer again.
        scene = engine.Scenes().ActiveScene();
    }
    void Frame() { engine.Frame(kFrame); }

    Engine engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    Scene* scene = nullptr;
};

// Notes the phase of `finger` after each frame. A frame in which the finger is not listed adds
// nothing, so the result shows the order of the phases but not the gaps between them.
std::vector<TouchPhase> PhasesOver(InputRig& rig, int frames, int finger) {
    std::vector<TouchPhase> out;
    for (int i = 0; i < frames; ++i) {
        rig.Frame();
        const auto t = rig.input->FindTouch(finger);
        if (t) out.push_back(t->phase);
    }
    return out;
}

using P = TouchPhase;

}  // namespace

TEST(TouchPhases, EachFingerChangesPhaseOnceAFrame) {
    InputRig rig;
    // Injected events wait in a queue until the next Frame, so the touch can be read only after
    // that call.
    rig.input->InjectTouch(10, TouchAction::Down, {100, 100});
    rig.Frame();
    ASSERT_EQ(rig.input->TouchCount(), 1);
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Began);
    EXPECT_EQ(rig.input->GetTouch(0).fingerId, 10);
    rig.Frame();
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Stationary);

    // Two moves before one frame fold into a single Moved. The delta runs from the last frame's
    // position to the newest one: (130 - 100, 80 - 100) = (30, -20). The step through (110, 90)
    // leaves no trace, and startPosition keeps the point of the Down.
    rig.input->InjectTouch(10, TouchAction::Move, {110, 90});
    rig.input->InjectTouch(10, TouchAction::Move, {130, 80});
    rig.Frame();
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Moved);
    EXPECT_EQ(rig.input->GetTouch(0).deltaPosition, Vec2(30, -20));
    EXPECT_EQ(rig.input->GetTouch(0).position, Vec2(130, 80));
    EXPECT_EQ(rig.input->GetTouch(0).startPosition, Vec2(100, 100));
    EXPECT_EQ(rig.input->PointerPosition(), Vec2(130, 80));

    rig.input->InjectTouch(10, TouchAction::Up, {130, 80});
    rig.Frame();
    // A lifted finger stays listed for the one frame in which it is Ended and is dropped in the
    // next. Code that reads touches once a frame therefore gets to see the end.
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Ended);
    rig.Frame();
    EXPECT_EQ(rig.input->TouchCount(), 0);
}

// A finger shows one phase a frame, so an event that needs a further phase is held back for a
// later frame. Two taps injected together take four frames: Began, Ended, Began, Ended. A Move
// between Down and Up gets no frame of its own.
TEST(TouchPhases, QuickTapsAndCancelsAreSeenPhaseByPhase) {
    struct Case {
        const char* name;
        std::vector<TouchAction> actions;  // all within one frame
        std::vector<TouchPhase> seen;
    } cases[] = {
        {"down and up in one frame", {TouchAction::Down, TouchAction::Up}, {P::Began, P::Ended}},
        {"down, move, up", {TouchAction::Down, TouchAction::Move, TouchAction::Up}, {P::Began, P::Ended}},
        {"down and cancel", {TouchAction::Down, TouchAction::Cancel}, {P::Began, P::Canceled}},
        {"two taps in one frame", {TouchAction::Down, TouchAction::Up, TouchAction::Down, TouchAction::Up},
         {P::Began, P::Ended, P::Began, P::Ended}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        for (TouchAction a : c.actions) rig.input->InjectTouch(12, a, {50, 60});
        // Six frames are two more than the longest case needs, so a phase reported too often would
        // appear as an extra entry.
        EXPECT_EQ(PhasesOver(rig, 6, 12), c.seen);
        // Held-back events must all have been used up by now; one left in the queue would surface
        // in some later frame.
        EXPECT_FALSE(rig.input->HasPendingEvents());
    }
}

// GetTouch takes an index into the list, FindTouch a finger id. With two fingers down the ids are
// the sure way to tell them apart, since an index may shift when a touch leaves. Finger 10 still
// counts in the frame where it is Ended, so the count falls to 1 only one frame later.
TEST(TouchPhases, SeveralFingersAreCountedApart) {
    InputRig rig;
    rig.input->InjectTouch(10, TouchAction::Down, {100, 100});
    rig.input->InjectTouch(11, TouchAction::Down, {200, 100});
    rig.Frame();
    EXPECT_EQ(rig.input->TouchCount(), 2);
    rig.input->InjectTouch(10, TouchAction::Up, {100, 100});
    rig.Frame();
    EXPECT_EQ(rig.input->FindTouch(10)->phase, P::Ended);
    EXPECT_EQ(rig.input->FindTouch(11)->phase, P::Stationary);
    rig.Frame();
    EXPECT_EQ(rig.input->TouchCount(), 1);
}

TEST(Keys, PressedForOneFrameAndBindingsRunOncePerPress) {
    InputRig rig;
    GameObject* owner = rig.scene->CreateObject("Owner");
    int backs = 0, spaces = 0;
    // This binding has no owner, while the Space binding below is tied to a GameObject and ends
    // with it.
    rig.input->BindKey(Key::Back, [&] { ++backs; });
    const int spaceBinding = rig.input->BindKey(Key::Space, [&] { ++spaces; }, owner);

    rig.input->InjectKey(Key::Back, true);
    rig.Frame();
    EXPECT_TRUE(rig.input->BackPressed());
    EXPECT_TRUE(rig.input->GetKey(Key::Back));
    rig.Frame();  // held, not pressed again
    EXPECT_FALSE(rig.input->BackPressed());
    EXPECT_TRUE(rig.input->GetKey(Key::Back));
    rig.input->InjectKey(Key::Back, false);
    rig.Frame();
    EXPECT_TRUE(rig.input->GetKeyUp(Key::Back));
    EXPECT_FALSE(rig.input->GetKey(Key::Back));
    // Three frames have run: pressed, held and released. The binding ran in the first alone, so
    // neither holding nor releasing the key calls it.
    EXPECT_EQ(backs, 1);

    // Press and release arrive before the same frame. The binding must still run, or a very short
    // key press would be lost.
    rig.input->InjectKey(Key::Space, true);
    rig.input->InjectKey(Key::Space, false);
    rig.Frame();
    EXPECT_EQ(spaces, 1);
    // The first Space binding is removed so that the new one is the only one left. The press below
    // then tests two things at once: had either the unbinding or the owner's end been ignored, the
    // count would rise above 1.
    rig.input->UnbindKey(spaceBinding);
    rig.input->BindKey(Key::Space, [&] { ++spaces; }, owner);
    // The owner goes before the key is injected, so the press meets a binding whose owner no
    // longer exists. The callback must not run then, as it could use objects that died with the
    // owner.
    rig.engine.DestroyImmediate(*owner);
    rig.input->InjectKey(Key::Space, true);
    rig.Frame();
    EXPECT_EQ(spaces, 1);  // its owner is gone
}

// Several names may lead to one key ("back" and "Escape" both give Key::Back), so the round trip
// starts from the key: KeyName followed by KeyFromName must return to it. An unknown name gives an
// empty optional, not some default key.
TEST(Keys, NamesReadBothWays) {
    EXPECT_EQ(KeyFromName("back"), Key::Back);
    EXPECT_EQ(KeyFromName("Escape"), Key::Back);
    EXPECT_EQ(KeyFromName("h"), Key::H);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_FALSE(KeyFromName("f13").has_value());
    EXPECT_FALSE(KeyFromName("hyper").has_value());
    for (Key k : {Key::Back, Key::Q, Key::Digit0, Key::F3, Key::Space}) EXPECT_EQ(KeyFromName(KeyName(k)), k);
}

// ---- SDL events ---------------------------------------------------------------

namespace {
// SDL_Event is a union, so it is zeroed first and only the button member is filled in. The
// coordinates are window pixels counted from the top left, as SDL reports them. `which` tells a
// real mouse from the SDL_TOUCH_MOUSEID copy that SDL makes of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, with y growing
// downwards. A touch id of SDL_MOUSE_TOUCHID marks an event that SDL made from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID touch = 3, SDL_FingerID finger = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A `repeat` other than 0 marks the key-downs that the system sends while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
}  // namespace

TEST(SdlEvents, MouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    InputRig rig;
    const SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 20);
    rig.input->HandleSdlEvent(&down);
    rig.Frame();
    ASSERT_EQ(rig.input->TouchCount(), 1);
    EXPECT_EQ(rig.input->GetTouch(0).fingerId, InputSystem::kMouseFingerId);
    // The y axis is turned over: 720 - 20 = 700, while x stays as it is.
    EXPECT_EQ(rig.input->GetTouch(0).position, Vec2(100, 700));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = 150;
    move.motion.y = 120;
    rig.input->HandleSdlEvent(&move);
    const SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 150, 120);
    // The motion and the release fall in one frame, which reports Ended at the final place, y =
    // 720 - 120 = 600.
    rig.input->HandleSdlEvent(&up);
    rig.Frame();
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Ended);
    EXPECT_EQ(rig.input->GetTouch(0).position, Vec2(150, 600));

    // Hovering moves the pointer but makes no touch.
    move.motion.state = 0;
    // Only x changes here; y is still 120 from the drag above, hence the expected pointer (10,
    // 600).
    move.motion.x = 10;
    rig.input->HandleSdlEvent(&move);
    rig.Frame();
    EXPECT_EQ(rig.input->TouchCount(), 0);
    EXPECT_EQ(rig.input->PointerPosition(), Vec2(10, 600));
}

// One physical touch can reach the program as a finger event and again as a mouse event, and a
// click likewise as a finger. Counting the copies would double each tap. The mouse copy lies on
// the same point as the finger (720 - 180 = 540), so it is the touch count that shows it was
// dropped.
TEST(SdlEvents, FingersCountOnceAndSynthesisedCopiesAreIgnored) {
    InputRig rig;
    const SDL_Event finger = Finger(SDL_FINGERDOWN, 0.25f, 0.25f);
    const SDL_Event mouseFromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_TOUCH_MOUSEID);
    const SDL_Event touchFromMouse = Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    rig.input->HandleSdlEvent(&finger);
    rig.input->HandleSdlEvent(&mouseFromTouch);
    rig.input->HandleSdlEvent(&touchFromMouse);
    rig.Frame();
    ASSERT_EQ(rig.input->TouchCount(), 1);
    EXPECT_EQ(rig.input->GetTouch(0).position, Vec2(320, 540));

    // Losing the window's focus takes the finger away.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No finger-up follows in this test. The touch must end by itself, and as Canceled instead of
    // Ended, so that it can be told from a finger that was lifted.
    rig.input->HandleSdlEvent(&focus);
    rig.Frame();
    EXPECT_EQ(rig.input->GetTouch(0).phase, P::Canceled);
}

TEST(SdlEvents, EscapeAndAndroidBackAreTheBackKeyAndRepeatsAreIgnored) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        InputRig rig;
        const SDL_Event down = KeyEvent(SDL_KEYDOWN, sym);
        rig.input->HandleSdlEvent(&down);
        rig.Frame();
        EXPECT_TRUE(rig.input->BackPressed());
        const SDL_Event up = KeyEvent(SDL_KEYUP, sym);
        // Sent in a frame of its own after the key has gone up. If repeats counted, this one would
        // press the key afresh and both checks below would fail.
        const SDL_Event repeat = KeyEvent(SDL_KEYDOWN, sym, 1);
        rig.input->HandleSdlEvent(&up);
        rig.Frame();
        rig.input->HandleSdlEvent(&repeat);
        rig.Frame();
        EXPECT_FALSE(rig.input->BackPressed());
        EXPECT_FALSE(rig.input->GetKey(Key::Back));
    }
}

// ---- taps: widget or scene ------------------------------------------------------

namespace {
// Counts the OnTapped calls that reach the object the scene picker returned.
class TapCounter : public Component {
public:
    void OnTapped() override { ++taps; }
    int taps = 0;
};
}  // namespace

TEST(Taps, ATouchOnAWidgetNeverReachesTheScene) {
    InputRig rig;
    Canvas* canvas = UiFactory::CreateCanvas(*rig.scene);
    // Anchored 20 units in from the top right corner and 100 units wide and high, the button has
    // its centre at x = 1280 - 20 - 50 = 1210 and y = 720 - 20 - 50 = 650, which is the point
    // `onButton` below.
    Button* button = UiFactory::CreateButton(*rig.scene, "PauseBtn", &canvas->GetGameObject(),
                                             RectLayout::Anchored(Anchor::kTopRight, {-20, -20}, {100, 100}), "II");
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    GameObject* signal = rig.scene->CreateObject("Signal");
    auto* counter = signal->AddComponent<TapCounter>();
    int picks = 0;
    Vec2 pickedAt{-1.0f};
    // The whole screen is the signal, as if its collider filled the view.
    rig.input->SetScenePicker([&](Engine&, Vec2 p) -> GameObject* {
        ++picks;
        pickedAt = p;
        return signal;
    });

    const Vec2 onButton(1210, 650);
    rig.input->InjectTouch(10, TouchAction::Down, onButton);
    rig.Frame();
    // The widget claims the touch in the frame it begins, which is why the picker is not even
    // asked: `picks` stays 0 as well as `taps`.
    EXPECT_TRUE(rig.input->GetTouch(0).overUi);
    rig.input->InjectTouch(10, TouchAction::Up, onButton);
    rig.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(counter->taps, 0);

    const Vec2 onScene(400, 300);
    rig.input->InjectTouch(10, TouchAction::Down, onScene);
    rig.input->InjectTouch(10, TouchAction::Up, onScene);
    // Down and Up were injected together, so the touch needs two frames, one for Began and one for
    // Ended.
    rig.Frame();
    rig.Frame();
    // Holds both when the touch has already left the list and when it is still there but not over
    // a widget.
    EXPECT_FALSE(rig.input->FindTouch(10).has_value() && rig.input->FindTouch(10)->overUi);
    EXPECT_EQ(picks, 1);  // once, when the touch began
    EXPECT_EQ(pickedAt, onScene);
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(rig.input->LastTappedObject(), signal);
    EXPECT_EQ(clicks, 1);

    // An inactive widget no longer shields the scene; a disabled component gets no tap.
    button->GetGameObject().SetActive(false);
    counter->SetEnabled(false);
    // The same point as the first tap, now with the button inactive, so the picker is asked a
    // second time. The object is found, but its disabled component is passed over and `taps` stays
    // at 1.
    rig.input->InjectTouch(10, TouchAction::Down, onButton);
    rig.Frame();
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(counter->taps, 1);
}

// Finger 10 goes down while no picker is set, so its later Up has no object to tap. Finger 11 goes
// down with a picker that returns an inactive object. Neither may call OnTapped or be remembered
// as the last tapped object.
TEST(Taps, AnInactiveObjectOrNoPickerGetsNothing) {
    InputRig rig;
    GameObject* signal = rig.scene->CreateObject("Signal");
    auto* counter = signal->AddComponent<TapCounter>();
    rig.input->InjectTouch(10, TouchAction::Down, {10, 10});
    rig.Frame();  // no picker set: nothing to do
    rig.input->SetScenePicker([&](Engine&, Vec2) { return signal; });
    signal->SetActive(false);
    rig.input->InjectTouch(10, TouchAction::Up, {10, 10});
    rig.input->InjectTouch(11, TouchAction::Down, {10, 10});
    rig.Frame();
    EXPECT_EQ(counter->taps, 0);
    EXPECT_EQ(rig.input->LastTappedObject(), nullptr);
}
