#pragma once
// The UI's frame system. Each frame (Render) it walks the enabled canvases of the
// loaded scenes, in ascending sort order, and their elements in hierarchy order
// (a parent before its children, siblings in order), and fills the UiDrawList
// registered in the engine's services (registering one when there is none) for
// the renderer to draw over the 3D view. Inactive objects and disabled widgets
// are skipped.
//
// It also routes pointers: the input system offers every touch that begins to
// PointerDown; a touch that lands on a raycast-target graphic is the UI's (the
// scene never sees it) and goes, with its moves and its end, to the nearest
// control at or above that graphic. Hit testing takes the topmost graphic; a
// control's touch area is grown to Selectable::kMinTouchDp, but a
// control hit exactly wins over a neighbour's grown margin.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;

class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    /// The engine's UI system, or null when the run has none.
    static UiSystem* Of(Engine& engine);

    void Render(Engine& engine) override;

    /// Fills `out` with the quads of every visible widget, in draw order.
    void BuildDrawList(Engine& engine, UiDrawList& out);
    /// Headless runs without a renderer may switch drawing off (layout and touches still work).
    void SetDrawEnabled(bool on) { drawEnabled_ = on; }
    bool DrawEnabled() const { return drawEnabled_; }

    struct Hit {
        Graphic* graphic = nullptr;        ///< the graphic that took the point
        Selectable* selectable = nullptr;  ///< the control it belongs to, if any
        explicit operator bool() const { return graphic != nullptr; }
    };
    /// What a touch at `screen` (pixels, origin bottom-left) would land on.
    Hit HitTest(Engine& engine, Vec2 screen);

    /// A touch began; returns true when the UI takes it.
    bool PointerDown(Engine& engine, int pointerId, Vec2 screen);
    void PointerMove(Engine& engine, int pointerId, Vec2 screen);
    void PointerUp(Engine& engine, int pointerId, Vec2 screen);
    void PointerCancel(Engine& engine, int pointerId);
    /// Whether the UI owns this touch (it began on a widget and has not ended).
    bool IsCaptured(int pointerId) const { return captures_.count(pointerId) != 0; }
    /// The control that the touch pressed (null when none or it is gone).
    Selectable* PressedControl(int pointerId) const;

    /// Root canvases of the loaded scenes, in draw order.
    std::vector<Canvas*> RootCanvases(Engine& engine) const;

    /// One active object of a root canvas's tree as this frame lays it out.
    struct Element {
        GameObject* object = nullptr;
        UiSpace space;                  ///< its resolved space (the canvas's for the root)
        float alpha = 1.0f;             ///< the CanvasGroup alpha at and above it
        bool blocksRaycasts = true;     ///< no CanvasGroup at or above lets touches through
        Selectable* control = nullptr;  ///< the nearest enabled control at or above
        int depth = 0;                  ///< 0 for the canvas, 1 for its children...
    };
    /// Every active object of the root canvases, in draw order (for layout audits and tools).
    std::vector<Element> Elements(Engine& engine) const;
    FontLibrary& Fonts() { return fonts_; }

private:
    struct Capture {
        Ref<Selectable> control;
        Vec2 pressPosition{0.0f};
    };
    Selectable* LiveControl(int pointerId) const;

    std::map<int, Capture> captures_;
    std::shared_ptr<UiDrawList> drawList_;
    FontLibrary fonts_;
    bool drawEnabled_ = true;
};

}  // namespace engine
