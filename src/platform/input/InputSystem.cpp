/*
 * Turns SDL events and injected ones into a frame's picture of touches and keys, then passes it on
 * to the UI, the scene and the key bindings. HandleSdlEvent, InjectTouch and InjectKey only fill
 * queue_; PollInput drains it through ApplyKey and ApplyPointer, which update touches_, the key
 * sets and frameEvents_. DispatchTaps has to follow PollInput in the same frame, because the next
 * PollInput clears the frameEvents_ and pressed_ it works from. A pointer is known by a 64-bit
 * source number, which fingerOfSource_ maps to the small finger id the game sees while that
 * pointer is down.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/sdl/Sdl.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

constexpr std::int64_t kMouseSource = -1;
// Injected fingers count up from 2^62: finger 10 gets source 2^62 + 10, and AllocateFinger
// subtracts the base to get 10 back.
constexpr std::int64_t kInjectedBase = std::int64_t{1} << 62;

std::int64_t FingerSource(SDL_TouchID touch, SDL_FingerID finger) {
    // The product is taken before the XOR. It spreads the touch device's id over the high bits, so
    // equal finger ids on two devices give different sources.
    const auto mixed = static_cast<std::uint64_t>(touch) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(finger);
    return static_cast<std::int64_t>(mixed & ~(std::uint64_t{3} << 62));  // never the injected or mouse range
}

/// Mouse coordinates are window points; the screen is measured in drawable pixels,
/// which differ on high-density displays. Normalising by the window's size keeps
/// the pointer on the right pixel (without a window, the points are pixels).
void SetMousePosition(Uint32 windowId, int x, int y, Vec2& position, bool& normalized) {
    int w = 0, h = 0;
    if (SDL_Window* window = Sdl().loaded ? Sdl().GetWindowFromID(windowId) : nullptr) Sdl().GetWindowSize(window, &w, &h);
    normalized = w > 0 && h > 0;
    position = normalized ? Vec2(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h))
                          : Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Maps ranges by offset, so Key must keep its letters, digits and F keys consecutive and in SDL's
// order: SDLK_c becomes Key::A + 2. Unknown tells the caller to drop the event.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Unknown;
    }
}

}  // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Of(Engine& engine) { return engine.GetSystem<InputSystem>(); }

// ---- event sources -----------------------------------------------------------

void InputSystem::SetMouse(RawEvent& e, std::uint32_t windowId, int x, int y) {
    bool normalized = false;
    SetMousePosition(windowId, x, y, e.position, normalized);
    e.coordinates = normalized ? Coordinates::Normalized : Coordinates::MouseTopLeft;
}

void InputSystem::HandleSdlEvent(const void* sdlEvent) {
    if (sdlEvent == nullptr) return;
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    RawEvent e;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A finger also arrives as SDL's own finger event, so taking its mouse copy too would
            // make two touches of one.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            e.source = kMouseSource;
            e.action = ev.type == SDL_MOUSEBUTTONDOWN ? TouchAction::Down : TouchAction::Up;
            SetMouse(e, ev.button.windowID, ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.source = kMouseSource;
            e.action = TouchAction::Move;
            // Motion without the left button moves only the pointer position; ApplyPointer returns
            // before it looks for a touch.
            e.hoverOnly = (ev.motion.state & SDL_BUTTON_LMASK) == 0;
            SetMouse(e, ev.motion.windowID, ev.motion.x, ev.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            e.source = FingerSource(ev.tfinger.touchId, ev.tfinger.fingerId);
            e.action = ev.type == SDL_FINGERDOWN ? TouchAction::Down
                       : ev.type == SDL_FINGERUP ? TouchAction::Up
                                                 : TouchAction::Move;
            e.coordinates = Coordinates::Normalized;
            e.position = Vec2(ev.tfinger.x, ev.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat != 0) return;
            const Key key = KeyFromSdl(ev.key.keysym.sym);
            if (key == Key::Unknown) return;
            e.isKey = true;
            e.key = key;
            e.down = ev.type == SDL_KEYDOWN;
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            [[fallthrough]];
        case SDL_APP_WILLENTERBACKGROUND:
            // The system takes every finger away.
            for (const auto& [source, finger] : fingerOfSource_) {
                // Only queued here, so fingerOfSource_ does not change under the loop;
                // ApplyPointer removes the entries when the next PollInput applies the cancels.
                RawEvent cancel;
                cancel.source = source;
                cancel.action = TouchAction::Cancel;
                Enqueue(cancel);
            }
            // Must not fall through to the Enqueue below: e is still unfilled and would count as a
            // Down from source 0.
            return;
        default: return;
    }
    Enqueue(e);
}

void InputSystem::InjectTouch(int fingerId, TouchAction action, Vec2 screenPosition) {
    RawEvent e;
    e.source = kInjectedBase + fingerId;
    e.action = action;
    // PollInput leaves Pixels unflipped, so the caller gives screen pixels with the origin at the
    // bottom left.
    e.coordinates = Coordinates::Pixels;
    e.position = screenPosition;
    Enqueue(e);
}

void InputSystem::InjectKey(Key key, bool down) {
    RawEvent e;
    e.isKey = true;
    e.key = key;
    e.down = down;
    Enqueue(e);
}

// ---- the frame ---------------------------------------------------------------

void InputSystem::PollInput(Engine& engine) {
    // Without a Screen service the last known size stays in use, 1280×720 at first.
    if (const Screen* screen = engine.GetServices().Get<Screen>(); screen != nullptr && screen->width > 0) {
        screenSize_ = Vec2(static_cast<float>(screen->width), static_cast<float>(screen->height));
    }
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    pressed_.clear();
    released_.clear();
    // Clearing this lets a pointer that lifted last frame go down again in this one.
    endedThisFrame_.clear();
    frameEvents_.clear();

    // Events that would change a finger's phase twice in a frame wait here. With Down, Up, Down
    // queued at once, the first frame applies Down and holds back the rest, the second applies Up
    // and the third the last Down. Once one event of a source is held back, its later ones are
    // too, so their order stays.
    std::deque<RawEvent> later;
    std::set<std::int64_t> deferred;
    while (!queue_.empty()) {
        RawEvent e = std::move(queue_.front());
        queue_.pop_front();
        if (e.isKey) {
            // Keys are not held back: a press and release in one frame are both applied at once.
            ApplyKey(e);
            continue;
        }
        Vec2 pos = e.position;
        if (e.coordinates == Coordinates::MouseTopLeft) pos = Vec2(pos.x, screenSize_.y - pos.y);
        // SDL counts y from the top, the game from the bottom: (0.25, 0.25) on a 1280×720 screen
        // becomes (320, 540).
        if (e.coordinates == Coordinates::Normalized) pos = Vec2(pos.x * screenSize_.x, (1.0f - pos.y) * screenSize_.y);
        // Every touch lies on the screen: a point off it (or not a number at all) is
        // held to the nearest edge, so no wild position reaches the UI or the game.
        pos = Vec2(std::isfinite(pos.x) ? std::clamp(pos.x, 0.0f, screenSize_.x) : 0.0f,
                   std::isfinite(pos.y) ? std::clamp(pos.y, 0.0f, screenSize_.y) : 0.0f);
        if (deferred.count(e.source) != 0 || !ApplyPointer(e, pos)) {
            deferred.insert(e.source);
            later.push_back(std::move(e));
        }
    }
    // The loop has emptied queue_, so nothing is overwritten, and the waiting events come ahead of
    // those queued later.
    queue_ = std::move(later);
}

void InputSystem::ApplyKey(const RawEvent& e) {
    if (e.down) {
        // Only a key that was not already held counts as a press. After a down and up within one
        // frame, GetKeyDown and GetKeyUp are both true while GetKey is false.
        if (held_.insert(e.key).second) pressed_.insert(e.key);
        if (e.key != Key::Back) keyboardSeen_ = true;
    } else if (held_.erase(e.key) != 0) {
        released_.insert(e.key);
    }
}

// The pointer leads into touches_ and is good only until that vector grows or shrinks.
Touch* InputSystem::TouchOfSource(std::int64_t source) {
    const auto it = fingerOfSource_.find(source);
    if (it == fingerOfSource_.end()) return nullptr;
    for (Touch& t : touches_) {
        if (t.fingerId == it->second) return &t;
    }
    return nullptr;
}

// An injected finger keeps its own id if that is free; other sources get the lowest free one, so
// with 0 and 2 in use the next is 1. A touch that ended this frame still occupies its id until the
// next PollInput.
int InputSystem::AllocateFinger(std::int64_t source) {
    auto inUse = [this](int id) {
        return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    };
    if (source >= kInjectedBase) {
        const int wanted = static_cast<int>(source - kInjectedBase);
        if (!inUse(wanted)) return wanted;
    }
    int id = 0;
    while (inUse(id)) ++id;
    return id;
}

// True also covers events that are ignored, such as a Move from a finger that is not down; only
// false makes PollInput keep the event for the next frame.
bool InputSystem::ApplyPointer(const RawEvent& e, Vec2 pos) {
    pointer_ = pos;
    if (e.hoverOnly) return true;
    Touch* touch = TouchOfSource(e.source);
    switch (e.action) {
        case TouchAction::Down: {
            if (touch != nullptr) return true;  // already down: a duplicate
            if (endedThisFrame_.count(e.source) != 0) return false;  // pressed again after lifting: next frame
            Touch t;
            t.fingerId = AllocateFinger(e.source);
            t.phase = TouchPhase::Began;
            t.position = t.startPosition = pos;
            touches_.push_back(t);
            fingerOfSource_[e.source] = t.fingerId;
            frameEvents_.push_back(FrameEvent{t.fingerId, TouchAction::Down, pos});
            return true;
        }
        case TouchAction::Move:
            if (touch == nullptr) return true;
            // Several moves in a frame add up: from x 100 to 110 and then 125 gives a delta of 25.
            touch->deltaPosition += pos - touch->position;
            touch->position = pos;
            // A finger that moves in the frame it went down stays Began, so code that polls does
            // not miss the press.
            if (touch->phase == TouchPhase::Stationary && touch->deltaPosition != Vec2(0.0f)) {
                touch->phase = TouchPhase::Moved;
            }
            frameEvents_.push_back(FrameEvent{touch->fingerId, TouchAction::Move, pos});
            return true;
        case TouchAction::Up:
        case TouchAction::Cancel: {
            if (touch == nullptr) return true;
            if (touch->phase == TouchPhase::Began) return false;  // let the Began phase be seen first
            const bool cancel = e.action == TouchAction::Cancel;
            // A cancel from HandleSdlEvent carries no real position, so the touch keeps its last
            // one.
            if (!cancel) {
                touch->deltaPosition += pos - touch->position;
                touch->position = pos;
            }
            touch->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            // Only the source's link goes now. The Touch itself stays in touches_ until the next
            // PollInput, so its last phase can be read.
            fingerOfSource_.erase(e.source);
            endedThisFrame_.insert(e.source);
            frameEvents_.push_back(FrameEvent{touch->fingerId, e.action, touch->position});
            return true;
        }
    }
    return true;
}

void InputSystem::DispatchTaps(Engine& engine) {
    UiSystem* ui = engine.GetSystem<UiSystem>();
    std::vector<Vec2> taps;
    // Handlers called from this loop may inject input, since that goes to queue_ and leaves
    // frameEvents_ alone.
    for (const FrameEvent& e : frameEvents_) {
        switch (e.action) {
            case TouchAction::Down: {
                const bool taken = ui != nullptr && ui->PointerDown(engine, e.fingerId, e.position);
                for (Touch& t : touches_) {
                    if (t.fingerId == e.fingerId) t.overUi = taken;
                }
                // Taps are collected and delivered after the loop, so the UI has handled the whole
                // frame's pointer events before a scene object reacts.
                if (!taken) taps.push_back(e.position);
                break;
            }
            case TouchAction::Move:
                if (ui != nullptr) ui->PointerMove(engine, e.fingerId, e.position);
                break;
            case TouchAction::Up:
                if (ui != nullptr) ui->PointerUp(engine, e.fingerId, e.position);
                break;
            case TouchAction::Cancel:
                if (ui != nullptr) ui->PointerCancel(engine, e.fingerId);
                break;
        }
    }
    // Emptied so that a second call before the next PollInput does not replay the events.
    frameEvents_.clear();
    DeliverTaps(engine, taps);
    RunKeyBindings();
}

void InputSystem::DeliverTaps(Engine& engine, const std::vector<Vec2>& taps) {
    if (!picker_) return;
    for (Vec2 pos : taps) {
        GameObject* object = picker_(engine, pos);
        if (object == nullptr || !object->ActiveInHierarchy() || object->IsDestroying()) continue;
        // Recorded before the components are asked, so it is set even when none of them is active.
        lastTapped_ = object;
        // OnTapped may add, remove or destroy components, so the loop runs over references taken
        // beforehand and checks each one again just before its call.
        std::vector<Ref<Component>> targets;
        for (const auto& c : object->Components()) targets.emplace_back(c.get());
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (c != nullptr && c->IsActiveAndEnabled() && !c->IsDestroying()) c->OnTapped();
        }
    }
}

void InputSystem::RunKeyBindings() {
    if (pressed_.empty() || bindings_.empty()) return;
    std::erase_if(bindings_, [](const Binding& b) { return b.hasOwner && b.owner.expired(); });
    // An action may bind or unbind keys, which would upset a loop over bindings_ itself. New
    // bindings wait for a later press, and one unbound during the loop still runs this time, its
    // function kept alive by the shared pointer.
    const std::vector<Binding> snapshot = bindings_;
    for (const Binding& b : snapshot) {
        // The owner is checked again because an earlier action may have destroyed it. pressed_ is
        // read live, so ConsumeKeyDown in one action stops the remaining bindings of that key.
        if (pressed_.count(b.key) == 0 || (b.hasOwner && b.owner.expired())) continue;
        // Calling an empty std::function would throw, so a binding made without an action is
        // passed over.
        if (*b.action) (*b.action)();
    }
}

// ---- queries and bindings ------------------------------------------------------

std::optional<Touch> InputSystem::FindTouch(int fingerId) const {
    // Returns a copy that later frames do not update, and also finds a touch that ended or was
    // cancelled this frame.
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return t;
    }
    return std::nullopt;
}

int InputSystem::BindKey(Key key, std::function<void()> action, const Object* owner) {
    Binding b;
    b.id = nextBinding_++;
    b.key = key;
    b.action = std::make_shared<std::function<void()>>(std::move(action));
    b.hasOwner = owner != nullptr;
    if (owner != nullptr) b.owner = owner->AliveToken();
    // Appending makes bindings of the same key run in the order they were made.
    bindings_.push_back(std::move(b));
    return bindings_.back().id;
}

// An id that is unknown or already removed changes nothing.
void InputSystem::UnbindKey(int id) {
    std::erase_if(bindings_, [id](const Binding& b) { return b.id == id; });
}

GameObject* InputSystem::LastTappedObject() const { return lastTapped_.Get(); }

}  // namespace engine
