/*
 * Registers script commands that work the running program through its input system, by injecting
 * touches and keys, and others that wait for, check or print what is on screen. A command is a
 * step function, called again until it returns Done or fails. Those that touch a control look it
 * up and put the finger down on the first call, then on later calls check who took the press, move
 * and lift. They share one ScriptFingers, since a finger left down by press must be found again,
 * by name, by slide and release. Its progress fields belong to whichever command runs now, so
 * commands must not overlap.
 */
#include "platform/script/InputCommands.h"

#include <cmath>
#include <iostream>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

using Step = ScriptRunner::Step;
using Command = ScriptRunner::Command;
using Context = ScriptRunner::Context;

/// Frames a slide spreads its drag over.
constexpr int kSlideFrames = 8;
// Script touches use the finger ids 10 to 99.
constexpr int kFirstScriptFinger = 10;
constexpr int kScriptFingerCount = 90;

std::string Quote(const std::string& name) { return ScriptRunner::Quote(name); }

/// Farthest a swipe may start or end off the screen, pixels (the touch itself is
/// held to the screen's edge by the input system).
constexpr double kMaxSwipeCoordinate = 100000.0;
/// Longest swipe, unscaled seconds.
constexpr double kMaxSwipeSeconds = 3600.0;

/// The first active object named `name`, or the reason there is none.
GameObject* FindActive(Engine& engine, const std::string& name, std::string& why) {
    // Only an active object is returned. The second search, which includes inactive ones, just
    // picks the wording of the reason, and `why` is left alone on success.
    if (GameObject* g = engine.Scenes().Find(name)) return g;
    why = engine.Scenes().FindIncludingInactive(name) != nullptr ? Quote(name) + " is inactive"
                                                                  : "no object named " + Quote(name);
    return nullptr;
}

float GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* g = &object; g != nullptr; g = g->Parent()) {
        const CanvasGroup* group = g->GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled()) alpha *= group->Alpha();
    }
    return alpha;
}

// Falls back to 1280 × 720 when there is no Screen service or its size is not positive, so that
// callers can always compare points with a real area.
Vec2 ScreenSize(Engine& engine) {
    const Screen* s = engine.GetServices().Get<Screen>();
    if (s == nullptr || s->width <= 0 || s->height <= 0) return Vec2(1280.0f, 720.0f);
    return Vec2(static_cast<float>(s->width), static_cast<float>(s->height));
}

// The edges count as on screen: at a width of 1280, x = 0 and x = 1280 both pass.
bool OnScreen(Engine& engine, Vec2 p) {
    const Vec2 size = ScreenSize(engine);
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y;
}

/// What a command acts on: a control and the point a finger goes down at.
struct Target {
    Selectable* control = nullptr;
    GameObject* sceneObject = nullptr;  ///< a tap on a scene object (no control)
    Vec2 point{0.0f};
};

/// Checks that `control` can be touched at `point`: on screen, visible, on top.
bool CheckReachable(Engine& engine, const std::string& name, Selectable& control, Vec2 point, std::string& why) {
    const std::optional<UiSpace> space = RectTransform::SpaceOf(control.GetGameObject());
    if (!space) {
        why = Quote(name) + " is not on a canvas";
        return false;
    }
    // Ruled out before the hit test so that a collapsed control is reported as having zero size
    // and not as covered by something else. The same goes for the transparent, off-screen and
    // not-interactable cases below.
    if (!space->Invertible() || space->rect.Width() <= 0.0f || space->rect.Height() <= 0.0f) {
        why = Quote(name) + " is not visible (zero size)";
        return false;
    }
    if (GroupAlpha(control.GetGameObject()) <= 0.0f) {
        why = Quote(name) + " is not visible (transparent)";
        return false;
    }
    if (!OnScreen(engine, point)) {
        why = Quote(name) + " is off screen";
        return false;
    }
    if (!control.IsInteractableInHierarchy()) {
        why = Quote(name) + " is not interactable";
        return false;
    }
    UiSystem* ui = engine.GetSystem<UiSystem>();
    if (ui == nullptr) {
        why = "there is no UI system to take the touch";
        return false;
    }
    // Asks the UI what a finger at this point would really hit. It must be this very control:
    // another control lying on top, or a graphic that belongs to none, makes the check fail, and
    // the reason names that graphic.
    const UiSystem::Hit hit = ui->HitTest(engine, point);
    if (hit.selectable != &control) {
        why = Quote(name) + " is covered by " +
              (hit.graphic != nullptr ? Quote(hit.graphic->GetGameObject().Name()) : std::string("nothing that takes touches"));
        return false;
    }
    return true;
}

/// Where a finger presses a control: the handle of a scrollbar, the middle of anything else.
Vec2 PressPoint(Selectable& control) {
    if (auto* bar = dynamic_cast<Scrollbar*>(&control)) return bar->ScreenPointForValue(bar->Value());
    return control.ScreenCentre();
}

// T decides what counts as the right kind: Selectable for press, Scrollbar for slide, Toggle for
// toggle. A disabled component is reported in the same way as a missing one.
template <typename T>
T* FindControl(Engine& engine, const std::string& name, const char* kind, std::string& why) {
    GameObject* object = FindActive(engine, name, why);
    if (object == nullptr) return nullptr;
    T* control = object->GetComponent<T>();
    if (control == nullptr || !control->Enabled()) {
        why = Quote(name) + " is not a " + kind;
        return nullptr;
    }
    return control;
}

/// A finger held down by `press` until `release`.
struct HeldFinger {
    int finger = 0;
    // Where the finger is now, not where it went down: slide updates it after a drag, and release
    // lifts the finger there.
    Vec2 position{0.0f};
    Ref<Selectable> control;
};

/// State shared by the commands: the fingers they hold and the progress of the
/// command that runs now (one at a time).
struct ScriptFingers {
    // Held by reference, so the input system must outlive the commands registered with it.
    InputSystem& input;
    ScreenshotFunction screenshot;
    // Keyed by object name, so a name can have one finger on it at a time.
    std::map<std::string, HeldFinger> held;
    int next = 0;

    // The running command.
    int stage = 0;
    std::uint64_t shotAfter = 0;  ///< screenshot: the frame the command began in
    int finger = 0;
    Vec2 from{0.0f};
    Vec2 to{0.0f};
    // References rather than raw pointers, because a handler may destroy the object between two
    // calls of a command. Later stages therefore test Get() for null before using it.
    Ref<Selectable> control;
    Ref<GameObject> sceneObject;
    bool keepHeld = false;

    // Hands out ids in a circle instead of reusing the lowest free one: `next` 0 gives 10, 89
    // gives 99 and 90 gives 10 again. An id is passed over while the input system still knows a
    // touch with it or while press holds it.
    int NewFinger() {
        for (int tries = 0; tries < kScriptFingerCount; ++tries) {
            const int id = kFirstScriptFinger + (next++ % kScriptFingerCount);
            bool busy = input.FindTouch(id).has_value();
            for (const auto& [name, h] : held) busy = busy || h.finger == id;
            if (!busy) return id;
        }
        return kFirstScriptFinger;
    }
};

/// After the press went in: the control that took it must be the one aimed at.
bool PressLanded(Engine& engine, ScriptFingers& s, const std::string& name, std::string& why) {
    Selectable* aimed = s.control.Get();
    if (aimed == nullptr || !aimed->IsActiveAndEnabled()) return true;  // its own handler hid it
    UiSystem* ui = engine.GetSystem<UiSystem>();
    // Valid only while the finger is down, so callers ask before they inject the Up. Without a UI
    // system nothing can have taken the press.
    Selectable* took = ui != nullptr ? ui->PressedControl(s.finger) : nullptr;
    if (took == aimed) return true;
    why = "the touch on " + Quote(name) + " was taken by " + (took != nullptr ? Quote(took->Name()) : std::string("nothing"));
    return false;
}

// ---- tap, press, release -------------------------------------------------------

Step Tap(ScriptFingers& s, const Command& c, Context& ctx) {
    const std::string& name = c.args[0];
    std::string why;
    if (ctx.firstCall) {
        s.stage = 0;
        GameObject* object = FindActive(ctx.engine, name, why);
        if (object == nullptr) return ctx.Fail("tap: " + why);
        s.control = object->GetComponent<Selectable>();
        // Clears what an earlier tap left. Otherwise the second stage would compare the last
        // tapped object with the wrong target when this one is a control.
        s.sceneObject = nullptr;
        if (Selectable* control = s.control.Get()) {
            s.from = PressPoint(*control);
            if (!CheckReachable(ctx.engine, name, *control, s.from, why)) return ctx.Fail("tap: " + why);
        } else {
            // An object with a RectTransform belongs to the UI, so without a Selectable there is
            // nothing to tap. Only objects without one are treated as part of the scene.
            if (object->GetComponent<RectTransform>() != nullptr) return ctx.Fail("tap: " + Quote(name) + " is not a control");
            // Both functions are needed and either may be unset: the projector turns the object
            // into a screen point, and the picker tells which object lies under that point.
            if (!s.input.Projector() || !s.input.Picker()) {
                return ctx.Fail("tap: " + Quote(name) + " is a scene object and this run cannot aim at scene objects");
            }
            const std::optional<Vec2> p = s.input.Projector()(ctx.engine, *object);
            if (!p || !OnScreen(ctx.engine, *p)) return ctx.Fail("tap: " + Quote(name) + " is off screen");
            if (UiSystem* ui = ctx.engine.GetSystem<UiSystem>()) {
                // The UI is asked first because it lies over the scene: any graphic hit at the
                // point counts as covering the object.
                if (const UiSystem::Hit hit = ui->HitTest(ctx.engine, *p)) {
                    return ctx.Fail("tap: " + Quote(name) + " is covered by " + Quote(hit.graphic->GetGameObject().Name()));
                }
            }
            GameObject* picked = s.input.Picker()(ctx.engine, *p);
            // The picker must return exactly this object. If another one is nearer, the script
            // fails here, before any touch is injected.
            if (picked != object) {
                return ctx.Fail("tap: " + Quote(name) + " is covered by " +
                                (picked != nullptr ? Quote(picked->Name()) : std::string("nothing (no collider under it)")));
            }
            s.sceneObject = object;
            s.from = *p;
        }
        s.finger = s.NewFinger();
        s.input.InjectTouch(s.finger, TouchAction::Down, s.from);
        s.stage = 1;
        return Step::Continue;
    }
    if (s.stage == 1) {
        // If the object has gone since the Down, for example because its own handler destroyed it,
        // Get() is null and the comparison is skipped.
        if (s.sceneObject.Get() != nullptr && s.input.LastTappedObject() != s.sceneObject.Get()) {
            return ctx.Fail("tap: the touch did not reach " + Quote(name));
        }
        if (s.control.Get() != nullptr && !PressLanded(ctx.engine, s, name, why)) return ctx.Fail("tap: " + why);
        s.input.InjectTouch(s.finger, TouchAction::Up, s.from);
        s.stage = 2;
        return Step::Continue;
    }
    return Step::Done;
}

// Puts a finger down and leaves it there. The entry in `held` outlives the command, which is how
// slide and release find the finger later.
Step Press(ScriptFingers& s, const Command& c, Context& ctx) {
    const std::string& name = c.args[0];
    std::string why;
    if (ctx.firstCall) {
        if (s.held.count(name) != 0) return ctx.Fail("press: " + Quote(name) + " is already pressed");
        Selectable* control = FindControl<Selectable>(ctx.engine, name, "control", why);
        if (control == nullptr) return ctx.Fail("press: " + why);
        s.control = control;
        s.from = PressPoint(*control);
        if (!CheckReachable(ctx.engine, name, *control, s.from, why)) return ctx.Fail("press: " + why);
        s.finger = s.NewFinger();
        s.input.InjectTouch(s.finger, TouchAction::Down, s.from);
        // Recorded in the same call as the Down, so no touch is left without an entry. The next
        // call removes it again if the press went elsewhere.
        s.held[name] = HeldFinger{s.finger, s.from, control};
        return Step::Continue;
    }
    if (!PressLanded(ctx.engine, s, name, why)) {
        // Cancel ends the touch without a normal lift, and erasing the entry lets a later press
        // use the name again.
        s.input.InjectTouch(s.finger, TouchAction::Cancel, s.from);
        s.held.erase(name);
        return ctx.Fail("press: " + why);
    }
    return Step::Done;
}

// Needs no look at the object itself, only the entry in `held`, so a finger can be lifted even
// when its control has since been hidden or destroyed. The finger goes up where it was last moved
// to.
Step Release(ScriptFingers& s, const Command& c, Context& ctx) {
    const std::string& name = c.args[0];
    if (ctx.firstCall) {
        const auto it = s.held.find(name);
        if (it == s.held.end()) return ctx.Fail("release: " + Quote(name) + " is not pressed (press it first)");
        s.input.InjectTouch(it->second.finger, TouchAction::Up, it->second.position);
        s.held.erase(it);
        // Ends on the next call instead of this one, leaving the input system a chance to handle
        // the Up before another command starts.
        return Step::Continue;
    }
    return Step::Done;
}

// ---- slide and toggle ------------------------------------------------------------

Step Slide(ScriptFingers& s, const Command& c, Context& ctx) {
    const std::string& name = c.args[0];
    std::string why;
    if (ctx.firstCall) {
        double value = 0.0;
        if (!ScriptRunner::ParseNumber(c.args[1], value) || value < 0.0 || value > 1.0) {
            return ctx.Fail("slide: the value must be a number from 0 to 1, not " + Quote(c.args[1]));
        }
        Scrollbar* bar = FindControl<Scrollbar>(ctx.engine, name, "scrollbar", why);
        if (bar == nullptr) return ctx.Fail("slide: " + why);
        s.control = bar;
        s.to = bar->ScreenPointForValue(static_cast<float>(value));
        s.stage = 0;
        const auto held = s.held.find(name);
        s.keepHeld = held != s.held.end();
        // With the finger already down there is no Down to inject, so this branch does not return
        // and the first move is made in the same call.
        if (s.keepHeld) {
            s.finger = held->second.finger;
            s.from = held->second.position;
            s.stage = 1;  // already down
        } else {
            s.from = PressPoint(*bar);
            if (!CheckReachable(ctx.engine, name, *bar, s.from, why)) return ctx.Fail("slide: " + why);
            if (!OnScreen(ctx.engine, s.to)) return ctx.Fail("slide: that value of " + Quote(name) + " is off screen");
            s.finger = s.NewFinger();
            s.input.InjectTouch(s.finger, TouchAction::Down, s.from);
            s.stage = 1;
            return Step::Continue;
        }
    }
    // Fetched anew on each call, as the scrollbar may have been destroyed since the last one.
    auto* bar = dynamic_cast<Scrollbar*>(s.control.Get());
    if (bar == nullptr) return ctx.Fail("slide: " + Quote(name) + " went away");
    if (s.stage == 1 && !PressLanded(ctx.engine, s, name, why)) return ctx.Fail("slide: " + why);
    if (s.stage <= kSlideFrames) {
        // Stage 1 moves an eighth of the way and stage 8 arrives exactly at the target. From x =
        // 100 to x = 180 the finger passes 110, 120 and so on up to 180.
        const float t = static_cast<float>(s.stage) / static_cast<float>(kSlideFrames);
        s.input.InjectTouch(s.finger, TouchAction::Move, glm::mix(s.from, s.to, t));
        ++s.stage;
        return Step::Continue;
    }
    if (s.stage == kSlideFrames + 1) {
        double wanted = 0.0;
        // The result needs no check, because the first call already refused an argument that does
        // not parse.
        ScriptRunner::ParseNumber(c.args[1], wanted);
        float expected = static_cast<float>(wanted);
        // A stepped scrollbar snaps, so the wanted value is snapped likewise before comparing.
        // With 5 steps n is 4, and 0.6 becomes round(2.4) / 4 = 0.5. Below 2 steps the value is
        // compared as given, which also avoids dividing by zero.
        if (bar->NumberOfSteps() >= 2) {
            const float n = static_cast<float>(bar->NumberOfSteps() - 1);
            expected = std::round(expected * n) / n;
        }
        if (std::abs(bar->Value() - expected) > 0.01f) {
            return ctx.Fail("slide: " + Quote(name) + " reached " + ScriptRunner::FormatSeconds(bar->Value()) +
                            " instead of " + ScriptRunner::FormatSeconds(expected));
        }
        if (s.keepHeld) {
            // The finger stays down, so its new place is stored; a later slide starts from there
            // and release lifts it there.
            s.held[name].position = s.to;
            return Step::Done;
        }
        s.input.InjectTouch(s.finger, TouchAction::Up, s.to);
        ++s.stage;
        return Step::Continue;
    }
    return Step::Done;
}

// Sets a state instead of flipping it, so a script can repeat the command without harm.
Step ToggleTo(ScriptFingers& s, const Command& c, Context& ctx) {
    const std::string& name = c.args[0];
    std::string why;
    if (ctx.firstCall) {
        if (c.args[1] != "on" && c.args[1] != "off") return ctx.Fail("toggle: say on or off, not " + Quote(c.args[1]));
        Toggle* toggle = FindControl<Toggle>(ctx.engine, name, "toggle", why);
        if (toggle == nullptr) return ctx.Fail("toggle: " + why);
        // Already as wanted: done without a touch, and so without checking that the toggle can be
        // reached.
        if (toggle->IsOn() == (c.args[1] == "on")) return Step::Done;
        s.control = toggle;
        s.from = toggle->ScreenCentre();
        if (!CheckReachable(ctx.engine, name, *toggle, s.from, why)) return ctx.Fail("toggle: " + why);
        s.finger = s.NewFinger();
        s.input.InjectTouch(s.finger, TouchAction::Down, s.from);
        s.stage = 1;
        return Step::Continue;
    }
    if (s.stage == 1) {
        if (!PressLanded(ctx.engine, s, name, why)) return ctx.Fail("toggle: " + why);
        s.input.InjectTouch(s.finger, TouchAction::Up, s.from);
        s.stage = 2;
        return Step::Continue;
    }
    auto* toggle = dynamic_cast<Toggle*>(s.control.Get());
    // Looked at only after the Up, because a toggle may change on the lift. A toggle that has been
    // destroyed meanwhile counts as success.
    if (toggle != nullptr && toggle->IsOn() != (c.args[1] == "on")) {
        return ctx.Fail("toggle: " + Quote(name) + " is still " + (toggle->IsOn() ? "on" : "off"));
    }
    return Step::Done;
}

// ---- keys and swipes -------------------------------------------------------------

Step PressKey(ScriptFingers& s, const Command& c, Context& ctx) {
    // Worked out on each call because nothing is kept between them. An unknown name fails on the
    // first call, before any key goes down.
    const std::optional<Key> key = KeyFromName(c.args[0]);
    if (!key) return ctx.Fail("key: unknown key " + Quote(c.args[0]));
    if (ctx.firstCall) {
        s.input.InjectKey(*key, true);
        // Down and up are sent in separate calls, so the key is seen as held in between.
        s.stage = 1;
        return Step::Continue;
    }
    if (s.stage == 1) {
        s.input.InjectKey(*key, false);
        s.stage = 2;
        return Step::Continue;
    }
    return Step::Done;
}

// Moves a finger between two points over a given time. It aims at no object, so nothing is checked
// for being reachable, and points off the screen are accepted.
Step Swipe(ScriptFingers& s, const Command& c, Context& ctx) {
    if (ctx.firstCall) {
        double v[5];
        for (int i = 0; i < 4; ++i) {
            // The limits are written out again in the message, so the two have to be changed
            // together; the same holds for the time below.
            if (!ScriptRunner::ParseNumber(c.args[static_cast<size_t>(i)], v[i], -kMaxSwipeCoordinate, kMaxSwipeCoordinate)) {
                return ctx.Fail("swipe: a point must be a number of pixels from -100000 to 100000, not " +
                                Quote(c.args[static_cast<size_t>(i)]));
            }
        }
        if (!ScriptRunner::ParseNumber(c.args[4], v[4], 0.0, kMaxSwipeSeconds)) {
            return ctx.Fail("swipe: the time must be a number of seconds from 0 to 3600, not " + Quote(c.args[4]));
        }
        // Script points count y from the top of the window, as a screenshot does;
        // touches count it from the bottom.
        const float height = ScreenSize(ctx.engine).y;
        // In a window 720 pixels high, a script y of 100 becomes 720 - 100 = 620.
        s.from = Vec2(static_cast<float>(v[0]), height - static_cast<float>(v[1]));
        s.to = Vec2(static_cast<float>(v[2]), height - static_cast<float>(v[3]));
        s.finger = s.NewFinger();
        s.input.InjectTouch(s.finger, TouchAction::Down, s.from);
        s.stage = 1;
        return Step::Continue;
    }
    double seconds = 0.0;
    ScriptRunner::ParseNumber(c.args[4], seconds);
    if (s.stage == 1) {
        // Progress follows elapsed time and not a count of calls: 0.5 s into a 2 s swipe t is
        // 0.25, whatever the frame rate. A time of 0 jumps to the end in the first move instead of
        // dividing by zero. The min stops a late call from overshooting.
        const double t = seconds > 0.0 ? std::min(1.0, ctx.elapsed / seconds) : 1.0;
        s.input.InjectTouch(s.finger, TouchAction::Move, glm::mix(s.from, s.to, static_cast<float>(t)));
        // The last move lands exactly on the end point, and the lift waits for the next call.
        if (t >= 1.0) s.stage = 2;
        return Step::Continue;
    }
    if (s.stage == 2) {
        s.input.InjectTouch(s.finger, TouchAction::Up, s.to);
        s.stage = 3;
        return Step::Continue;
    }
    return Step::Done;
}

// ---- looking -----------------------------------------------------------------------

Step WaitActive(bool wantActive, const Command& c, Context& ctx) {
    double timeout = ScriptRunner::kDefaultWaitTimeout;
    if (c.args.size() > 1 && !ScriptRunner::ParseNumber(c.args[1], timeout, 0.0, ScriptRunner::kMaxSeconds)) {
        return ctx.Fail(c.name + ": the timeout must be a number of seconds from 0 to 86400, not " + Quote(c.args[1]));
    }
    const bool active = ctx.engine.Scenes().Find(c.args[0]) != nullptr;
    // Tested before the timeout, so an object that changes just as time runs out still passes, and
    // a timeout of 0 means a single look.
    if (active == wantActive) return Step::Done;
    if (ctx.elapsed >= timeout) {
        return ctx.Fail(Quote(c.args[0]) + (wantActive ? " did not become active" : " did not become inactive") +
                        " within " + ScriptRunner::FormatSeconds(timeout) + " s");
    }
    return Step::Continue;
}

// Looks once and does not wait. Since a missing object is not active either, expect-inactive
// passes for a name that does not exist.
Step ExpectActive(bool wantActive, const Command& c, Context& ctx) {
    std::string why;
    const bool active = FindActive(ctx.engine, c.args[0], why) != nullptr;
    if (active == wantActive) return Step::Done;
    return ctx.Fail(wantActive ? "expected " + Quote(c.args[0]) + " to be active, but " + why
                               : "expected " + Quote(c.args[0]) + " to be inactive, but it is active");
}

/// The text that the active object `c.args[0]` (or its first child with a text)
/// shows; null after failing the script with a reason for `command`.
const Text* ShownText(const char* command, const Command& c, Context& ctx) {
    std::string why;
    GameObject* object = FindActive(ctx.engine, c.args[0], why);
    if (object == nullptr) {
        ctx.Fail(std::string(command) + ": " + why);
        return nullptr;
    }
    Text* text = object->GetComponent<Text>();
    // The object's own text wins; the children are searched only when it has none, as with a
    // button whose label is a child.
    if (text == nullptr) text = object->GetComponentInChildren<Text>();
    if (text == nullptr) ctx.Fail(std::string(command) + ": " + Quote(c.args[0]) + " shows no text");
    return text;
}

Step ExpectText(const Command& c, Context& ctx) {
    const Text* text = ShownText("expect-text", c, ctx);
    // ShownText has already given the reason through ctx.Fail, so only the result is passed on.
    if (text == nullptr) return Step::Failed;
    // The match is exact: case, spaces and line breaks all count.
    if (text->GetText() == c.args[1]) return Step::Done;
    return ctx.Fail("expect-text: " + Quote(c.args[0]) + " shows " + ScriptRunner::Quote(text->GetText(), '"') +
                    ", expected " + ScriptRunner::Quote(c.args[1], '"'));
}

/// Prints "NAME=TEXT" on standard output: how a driver outside the process (the
/// browser test) reads what the screen shows.
Step PrintText(const Command& c, Context& ctx) {
    const Text* text = ShownText("print-text", c, ctx);
    if (text == nullptr) return Step::Failed;
    // endl flushes, so a reader at the other end of a pipe gets the line at once and not when the
    // buffer fills.
    std::cout << c.args[0] << "=" << text->GetText() << std::endl;
    return Step::Done;
}

/// Prints the screen's size and safe area, then every control a finger could
/// use now (active, interactable, visible) with its rectangle on screen, in
/// pixels from the bottom-left corner:
///   screen W H safe LEFT BOTTOM RIGHT TOP
///   control NAME X0 Y0 X1 Y1
/// For a driver outside the process (the browser test checks them against the
/// safe area it gave the page).
Step PrintControls(Context& ctx) {
    const Vec2 size = ScreenSize(ctx.engine);
    Screen::Insets insets;
    if (const Screen* s = ctx.engine.GetServices().Get<Screen>()) insets = s->safeArea;
    // The insets are distances from each edge, and the last two are turned into coordinates: a
    // right inset of 40 on a width of 1280 prints 1240.
    std::cout << "screen " << size.x << " " << size.y << " safe " << insets.left << " " << insets.bottom << " "
              << size.x - insets.right << " " << size.y - insets.top << "\n";
    for (Selectable* control : ctx.engine.Scenes().FindObjectsOfType<Selectable>()) {
        // Neither the hit test nor the screen's edges are consulted, so a control that is covered
        // or lies off the screen is still listed.
        if (!control->IsInteractableInHierarchy() || GroupAlpha(control->GetGameObject()) <= 0.0f) continue;
        const std::optional<UiSpace> space = RectTransform::SpaceOf(control->GetGameObject());
        if (!space || !space->Invertible() || space->rect.Width() <= 0.0f || space->rect.Height() <= 0.0f) continue;
        const UiRect r = space->ScreenBounds();
        std::cout << "control " << control->GetGameObject().Name() << " " << r.min.x << " " << r.min.y << " "
                  << r.max.x << " " << r.max.y << "\n";
    }
    // One flush at the end sends the whole list, since the lines above finish with a plain
    // newline.
    std::cout << std::flush;
    return Step::Done;
}

}  // namespace

// The two numbers after each name bound its count of arguments. The handlers index c.args without
// checking its size, so a new argument needs both changed; only WaitActive tests for its optional
// second one.
void RegisterInputCommands(ScriptRunner& runner, InputSystem& input, ScreenshotFunction screenshot) {
    // One state for all the commands that capture it: with a copy each, release could not find
    // what press holds. The shared pointer keeps it alive for as long as any of those commands
    // stays registered.
    auto s = std::make_shared<ScriptFingers>(ScriptFingers{input, std::move(screenshot)});
    runner.RegisterCommand("tap", 1, 1, [s](const Command& c, Context& ctx) { return Tap(*s, c, ctx); });
    runner.RegisterCommand("press", 1, 1, [s](const Command& c, Context& ctx) { return Press(*s, c, ctx); });
    runner.RegisterCommand("release", 1, 1, [s](const Command& c, Context& ctx) { return Release(*s, c, ctx); });
    runner.RegisterCommand("slide", 2, 2, [s](const Command& c, Context& ctx) { return Slide(*s, c, ctx); });
    runner.RegisterCommand("toggle", 2, 2, [s](const Command& c, Context& ctx) { return ToggleTo(*s, c, ctx); });
    runner.RegisterCommand("key", 1, 1, [s](const Command& c, Context& ctx) { return PressKey(*s, c, ctx); });
    runner.RegisterCommand("swipe", 5, 5, [s](const Command& c, Context& ctx) { return Swipe(*s, c, ctx); });
    runner.RegisterCommand("screenshot", 1, 1, [s](const Command& c, Context& ctx) {
        if (!s->screenshot) return ctx.Fail("screenshot: this run has no renderer (headless), so there is no picture to save");
        // The picture is the next frame drawn after the command: a scene that has
        // just become active (wait-scene) is on it, not the frame before it.
        const std::uint64_t frame = ctx.engine.Clock().FrameCount();
        if (s->stage == 0) {
            s->stage = 1;
            s->shotAfter = frame;
            return Step::Continue;
        }
        if (frame <= s->shotAfter) return Step::Continue;
        s->stage = 0;
        if (!s->screenshot(c.args[0])) return ctx.Fail("screenshot: could not write " + ScriptRunner::Cut(c.args[0]));
        return Step::Done;
    });
    // The commands from here on only look, so they capture no finger state.
    runner.RegisterCommand("wait-active", 1, 2, [](const Command& c, Context& ctx) { return WaitActive(true, c, ctx); });
    runner.RegisterCommand("wait-inactive", 1, 2, [](const Command& c, Context& ctx) { return WaitActive(false, c, ctx); });
    runner.RegisterCommand("expect-active", 1, 1, [](const Command& c, Context& ctx) { return ExpectActive(true, c, ctx); });
    runner.RegisterCommand("expect-inactive", 1, 1, [](const Command& c, Context& ctx) { return ExpectActive(false, c, ctx); });
    runner.RegisterCommand("expect-text", 2, 2, [](const Command& c, Context& ctx) { return ExpectText(c, ctx); });
    runner.RegisterCommand("print-text", 1, 1, [](const Command& c, Context& ctx) { return PrintText(c, ctx); });
    runner.RegisterCommand("print-controls", 0, 0, [](const Command&, Context& ctx) { return PrintControls(ctx); });
}

}  // namespace engine
