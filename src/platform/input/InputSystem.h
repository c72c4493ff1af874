#pragma once
// Touches, the mouse as one finger, keys and the back key; taps on scene objects.
//
// Events come from the window (HandleSdlEvent, fed every SDL event by the app)
// or from scripts and tests (InjectTouch, InjectKey); both are queued the same
// way and applied at the start of the next frame (PollInput), touch positions
// held to the screen's edges. Each finger
// changes phase at most once a frame, so every phase is seen by code that
// polls: a finger that goes down and up within one frame is Began in that frame
// and Ended in the next.
//
// After the fixed steps (DispatchTaps) the frame's pointer events go to the UI
// system in order; a touch that begins on a widget belongs to the UI. Every
// other touch that began this frame is a tap: the scene picker set by the app
// names the object under it, and that object's active components get OnTapped.
// Then the key bindings of keys pressed this frame run.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace engine {

class GameObject;

class InputSystem : public EngineSystem {
public:
    /// The object whose collider lies under a screen point (pixels, origin
    /// bottom-left), seen through the active camera; null for none.
    using ScenePicker = std::function<GameObject*(Engine&, Vec2 screenPixelBottomLeft)>;
    /// Where an object appears on screen (pixels, origin bottom-left), or nothing
    /// when it is off screen or behind the camera. Lets scripts tap scene objects.
    using SceneProjector = std::function<std::optional<Vec2>(Engine&, GameObject&)>;

    /// The finger id of the desktop mouse.
    static constexpr int kMouseFingerId = 0;

    InputSystem();
    ~InputSystem() override;
    /// The engine's input system (game code reads touches and keys through it), or null.
    static InputSystem* Of(Engine& engine);

    void PollInput(Engine& engine) override;
    void DispatchTaps(Engine& engine) override;

    /// Takes one SDL event (an SDL_Event*). Real mouse events drive finger 0,
    /// real finger events drive fingers; the copies SDL synthesises of either
    /// are ignored. Escape and the Android Back key are Key::Back.
    void HandleSdlEvent(const void* sdlEvent);
    /// Queues a finger event exactly as a real one. `fingerId` is the finger's id
    /// (scripts use ids from 10 up so they never meet the mouse's).
    void InjectTouch(int fingerId, TouchAction action, Vec2 screenPosition);
    void InjectKey(Key key, bool down);
    /// Events waiting for the next frame.
    bool HasPendingEvents() const { return !queue_.empty(); }

    // Touches of this frame, in the order they began.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index` (0 ≤ index < TouchCount()).
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    std::optional<Touch> FindTouch(int fingerId) const;

    /// Last known pointer position (mouse, hovering or not, or the latest touch).
    Vec2 PointerPosition() const { return pointer_; }

    /// Held now.
    bool GetKey(Key key) const { return held_.count(key) != 0; }
    /// Went down this frame.
    bool GetKeyDown(Key key) const { return pressed_.count(key) != 0; }
    /// Went up this frame.
    bool GetKeyUp(Key key) const { return released_.count(key) != 0; }
    bool BackPressed() const { return GetKeyDown(Key::Back); }
    /// True in the frame a key other than the back key (which phones have too) went down.
    bool KeyboardUsed() const { return pressed_.size() > (BackPressed() ? 1u : 0u); }
    /// True once a key other than the back key has gone down in this run: there
    /// is a keyboard (a phone has only the back key).
    bool KeyboardSeen() const { return keyboardSeen_; }
    /// Takes this frame's press of `key` away from everything after the caller:
    /// GetKeyDown turns false and no binding runs for it. For an overlay that
    /// answers the key itself; call it from a system's PollInput.
    void ConsumeKeyDown(Key key) { pressed_.erase(key); }

    /// Runs `action` every frame in which `key` goes down (after the taps). An
    /// `owner` ends the binding when it is destroyed. Returns an id for UnbindKey.
    int BindKey(Key key, std::function<void()> action, const Object* owner = nullptr);
    void UnbindKey(int id);

    void SetScenePicker(ScenePicker picker) { picker_ = std::move(picker); }
    void SetSceneProjector(SceneProjector projector) { projector_ = std::move(projector); }
    const ScenePicker& Picker() const { return picker_; }
    const SceneProjector& Projector() const { return projector_; }

    /// The object that the latest tap on the scene reached (null if none or destroyed).
    GameObject* LastTappedObject() const;

private:
    enum class Coordinates { Pixels, MouseTopLeft, Normalized };
    struct RawEvent {
        bool isKey = false;
        bool hoverOnly = false;
        std::int64_t source = 0;
        TouchAction action = TouchAction::Down;
        Coordinates coordinates = Coordinates::Pixels;
        Vec2 position{0.0f};
        Key key = Key::Unknown;
        bool down = false;
    };
    struct FrameEvent {
        int fingerId;
        TouchAction action;
        Vec2 position;
    };
    struct Binding {
        int id;
        Key key;
        std::shared_ptr<std::function<void()>> action;
        std::weak_ptr<char> owner;
        bool hasOwner;
    };

    void Enqueue(RawEvent e) { queue_.push_back(std::move(e)); }
    static void SetMouse(RawEvent& e, std::uint32_t windowId, int x, int y);
    void ApplyKey(const RawEvent& e);
    /// Applies a pointer event; false when the finger already changed phase this frame.
    bool ApplyPointer(const RawEvent& e, Vec2 position);
    Touch* TouchOfSource(std::int64_t source);
    int AllocateFinger(std::int64_t source);
    void RunKeyBindings();
    void DeliverTaps(Engine& engine, const std::vector<Vec2>& taps);

    std::deque<RawEvent> queue_;
    std::vector<Touch> touches_;
    std::map<std::int64_t, int> fingerOfSource_;
    std::set<std::int64_t> endedThisFrame_;
    std::vector<FrameEvent> frameEvents_;
    Vec2 pointer_{0.0f};
    Vec2 screenSize_{1280.0f, 720.0f};

    std::set<Key> held_;
    std::set<Key> pressed_;
    bool keyboardSeen_ = false;
    std::set<Key> released_;
    std::vector<Binding> bindings_;
    int nextBinding_ = 1;

    ScenePicker picker_;
    SceneProjector projector_;
    Ref<GameObject> lastTapped_;
};

}  // namespace engine
