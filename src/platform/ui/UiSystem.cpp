/*
 * Walks the object trees of the root canvases and uses that one walk for drawing, hit testing and
 * listing elements, so all three agree on spaces, order and inherited state. Walk passes a
 * WalkState from parent to child and calls a visitor on each active object. BuildDrawList draws in
 * that order, and HitTest searches it backwards, because what is drawn last lies on top.
 * PointerDown stores the control it hit in captures_ under the pointer's id; moves, release and
 * cancel then go to that control without another hit test.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// What an object inherits from those above it. Walk gives each object its own copy, so a change
// made for one branch does not reach its siblings.
struct WalkState {
    UiSpace space;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    Selectable* control = nullptr;  ///< nearest enabled control at or above
    int depth = 0;
};

/// Visits every active object of a canvas's tree, parents first, with its resolved state.
template <typename Fn>
void Walk(GameObject& object, const WalkState& parent, bool isRoot, Fn& fn) {
    // Children are reached only through their parent, so returning here drops the whole subtree.
    if (!object.ActiveInHierarchy()) return;
    WalkState state = parent;
    // The root comes with the canvas's space and depth 0, so its own RectTransform is not resolved
    // here. Below it, an object without a RectTransform keeps its parent's space but still counts
    // as one level deeper.
    if (!isRoot) {
        if (const RectTransform* rt = object.GetComponent<RectTransform>()) state.space = rt->Resolve(parent.space);
        ++state.depth;
    }
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking can only be switched off on
        // the way down; a group further below cannot switch it on again.
        state.alpha *= group->Alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
    if (Selectable* control = object.GetComponent<Selectable>(); control != nullptr && control->Enabled()) {
        state.control = control;
    }
    fn(object, state);
    for (Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), state, false, fn);
}

template <typename Fn>
void WalkCanvas(Canvas& canvas, Fn& fn) {
    WalkState root;
    root.space = canvas.Space();
    Walk(canvas.GetGameObject(), root, true, fn);
}

struct HitEntry {
    Graphic* graphic;
    Selectable* control;  ///< the control the graphic belongs to (its touch area is grown)
    UiSpace space;
};

}  // namespace

UiSystem::UiSystem() : drawList_(std::make_shared<UiDrawList>()) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Of(Engine& engine) { return engine.GetSystem<UiSystem>(); }

std::vector<Canvas*> UiSystem::RootCanvases(Engine& engine) const {
    std::vector<Canvas*> out;
    const std::vector<Scene*> loaded = engine.Scenes().LoadedScenes();
    for (Canvas* canvas : CanvasRegistry::Of(engine).Canvases()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        // A scene still being built for an asynchronous load shows nothing yet.
        Scene* scene = &canvas->GetGameObject().GetScene();
        if (std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) continue;
        const GameObject* parent = canvas->GetGameObject().Parent();
        // A walk of the outer canvas visits this one as a descendant, so listing it too would
        // visit its objects twice.
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;  // nested
        out.push_back(canvas);
    }
    // The sort is stable, so canvases with equal sort order stay in the registry's order instead
    // of swapping places between frames.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

std::vector<UiSystem::Element> UiSystem::Elements(Engine& engine) const {
    std::vector<Element> out;
    auto collect = [&out](GameObject& object, const WalkState& state) {
        out.push_back(Element{&object, state.space, state.alpha, state.blocksRaycasts, state.control, state.depth});
    };
    for (Canvas* canvas : RootCanvases(engine)) WalkCanvas(*canvas, collect);
    return out;
}

void UiSystem::BuildDrawList(Engine& engine, UiDrawList& out) {
    out.Clear();
    UiDrawContext ctx{out, fonts_};
    auto visit = [&ctx](GameObject& object, const WalkState& state) {
        // Tints are refreshed before this object's graphics are drawn, and since parents come
        // first, also before the graphics of its descendants.
        object.ForEachComponent<Selectable>([](Selectable& control) { control.RefreshTint(); });
        object.ForEachComponent<Graphic>([&](Graphic& graphic) {
            if (graphic.Enabled()) graphic.Draw(state.space, state.alpha, ctx);
        });
    };
    for (Canvas* canvas : RootCanvases(engine)) WalkCanvas(*canvas, visit);
}

void UiSystem::Render(Engine& engine) {
    if (!drawEnabled_) return;
    UiDrawList* list = engine.GetServices().Get<UiDrawList>();
    if (list == nullptr) {
        // Registered only when the services hold no list yet; later frames find this one there and
        // refill it.
        engine.GetServices().Set<UiDrawList>(drawList_);
        list = drawList_.get();
    }
    BuildDrawList(engine, *list);
}

UiSystem::Hit UiSystem::HitTest(Engine& engine, Vec2 screen) {
    std::vector<HitEntry> entries;
    auto collect = [&entries](GameObject& object, const WalkState& state) {
        // Objects below inherit the same false, so the whole branch is left out of hit testing.
        if (!state.blocksRaycasts) return;
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled() || !graphic->RaycastTarget()) continue;
            entries.push_back(HitEntry{graphic, state.control, state.space});
        }
    };
    for (Canvas* canvas : RootCanvases(engine)) WalkCanvas(*canvas, collect);

    // Topmost first. A control's grown margin counts unless another control is hit exactly below it.
    const Screen* device = engine.GetServices().Get<Screen>();
    const float pixelsPerDp = device != nullptr ? device->PixelsPerDp() : 1.0f;
    const HitEntry* grown = nullptr;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // A space squashed to nothing has no inverse, so the point cannot be mapped into it.
        if (!it->space.Invertible()) continue;
        const Vec2 local = it->space.ToLocal(screen);
        if (it->space.rect.Contains(local)) {
            // An exact hit ends the search, but an earlier near miss may still win. A touch just
            // outside a small button and on the plain panel behind it goes to the button, since
            // the panel has no control. If the exact hit belongs to a different control, that
            // control takes the touch.
            if (grown == nullptr || (it->control != nullptr && it->control != grown->control)) {
                return Hit{it->graphic, it->control};
            }
            return Hit{grown->graphic, grown->control};
        }
        // Only the topmost near miss is kept, and the search goes on because a lower graphic may
        // be hit exactly. The pointer into entries stays valid, as nothing is added during this
        // loop.
        if (grown == nullptr && it->control != nullptr &&
            Selectable::TouchArea(it->space, pixelsPerDp).Contains(local)) {
            grown = &*it;
        }
    }
    return grown != nullptr ? Hit{grown->graphic, grown->control} : Hit{};
}

Selectable* UiSystem::LiveControl(int pointerId) const {
    const auto it = captures_.find(pointerId);
    if (it == captures_.end()) return nullptr;
    Selectable* control = it->second.control.Get();
    // A control disabled or deactivated during the touch gets no further events, but the capture
    // stays until release or cancel, so the UI still owns the touch.
    return control != nullptr && control->IsActiveAndEnabled() ? control : nullptr;
}

Selectable* UiSystem::PressedControl(int pointerId) const { return LiveControl(pointerId); }

bool UiSystem::PointerDown(Engine& engine, int pointerId, Vec2 screen) {
    // The same id begins again without having ended, so the old control is told of a cancel before
    // the new press replaces its capture.
    if (IsCaptured(pointerId)) PointerCancel(engine, pointerId);
    const Hit hit = HitTest(engine, screen);
    if (!hit) return false;
    // Stored before the handler runs, so the touch already counts as captured there. A graphic
    // without a control is captured too, with a null control, which keeps the touch from the
    // scene.
    captures_[pointerId] = Capture{hit.selectable, screen};
    if (hit.selectable != nullptr) hit.selectable->OnPointerDown(PointerEvent{pointerId, screen, screen});
    return true;
}

void UiSystem::PointerMove(Engine& /*engine*/, int pointerId, Vec2 screen) {
    Selectable* control = LiveControl(pointerId);
    if (control == nullptr) return;
    // LiveControl has just found this entry, so the index does not insert a new one.
    control->OnPointerDrag(PointerEvent{pointerId, screen, captures_[pointerId].pressPosition});
}

void UiSystem::PointerUp(Engine& /*engine*/, int pointerId, Vec2 screen) {
    // Looked up before the erase below, because LiveControl reads the capture.
    Selectable* control = LiveControl(pointerId);
    const auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const Vec2 press = it->second.pressPosition;
    // Erased before the handler is called, so the handler already sees the pointer as free and may
    // change captures_ without upsetting this method.
    captures_.erase(it);
    if (control != nullptr) control->OnPointerUp(PointerEvent{pointerId, screen, press});
}

void UiSystem::PointerCancel(Engine& /*engine*/, int pointerId) {
    Selectable* control = LiveControl(pointerId);
    const auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const Vec2 press = it->second.pressPosition;
    captures_.erase(it);
    // A cancel brings no position of its own, so the press position stands in for both.
    if (control != nullptr) control->OnPointerCancel(PointerEvent{pointerId, press, press});
}

}  // namespace engine
