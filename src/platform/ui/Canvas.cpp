/*
 * Works out how canvas units map to screen pixels. The screen size gives the safe area, the safe
 * area gives the scale, and size and layout space are the safe area divided by that scale. Nothing
 * is cached, so each call follows the Screen service's present values.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasRegistry.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 size) {
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    reference_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }

Vec2 Canvas::ScreenSize() const {
    const Screen* screen = GetEngine().GetServices().Get<Screen>();
    if (screen == nullptr || screen->width <= 0 || screen->height <= 0) return {kReferenceWidth, kReferenceHeight};
    return {static_cast<float>(screen->width), static_cast<float>(screen->height)};
}

UiRect Canvas::SafeArea() const {
    const Vec2 screen = ScreenSize();
    const Screen* service = GetEngine().GetServices().Get<Screen>();
    if (service == nullptr) return UiRect{Vec2(0.0f), screen};
    const Screen::Insets& in = service->safeArea;
    // Each inset is held to a quarter of its side: more is taken for nonsense.
    const auto side = [](float inset, float length) {
        // NaN would pass through std::clamp, hence the finite check. On a side of 2000 px an inset
        // of 700 becomes 500, so at least half the side remains.
        return std::isfinite(inset) ? std::clamp(inset, 0.0f, length * 0.25f) : 0.0f;
    };
    const UiRect safe{Vec2(side(in.left, screen.x), side(in.bottom, screen.y)),
                      screen - Vec2(side(in.right, screen.x), side(in.top, screen.y))};
    return safe;
}

float Canvas::ComputeScale(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    const float blended = logW + (logH - logW) * Clamp01(match);
    // At 1024x768 against 1280x720 with match 1, the blend gives 1.067 but the width ratio of 0.8
    // wins, making the canvas 1280x960 units.
    return std::exp2(std::min(blended, std::min(logW, logH)));
}

namespace {

float PixelsPerDp(Engine& engine) {
    const Screen* screen = engine.GetServices().Get<Screen>();
    return screen != nullptr ? screen->PixelsPerDp() : 1.0f;
}

}  // namespace

float Canvas::ScaleFactor() const {
    // At one pixel per dp, an 800x360 area would scale by 0.5; the floor lifts that to about
    // 0.542, leaving a canvas some 665 units high.
    return std::max(ComputeScale(SafeArea().Size(), reference_, match_), kLeastDpPerUnit * PixelsPerDp(GetEngine()));
}

float Canvas::DpPerUnit() const { return ScaleFactor() / PixelsPerDp(GetEngine()); }

Vec2 Canvas::Size() const { return SafeArea().Size() / ScaleFactor(); }

UiSpace Canvas::Space() const {
    const float s = ScaleFactor();
    const UiRect safe = SafeArea();
    UiSpace space;
    // Canvas units start at the safe area's bottom-left corner.
    space.toScreen = Mat3(s, 0.0f, 0.0f, 0.0f, s, 0.0f, safe.min.x, safe.min.y, 1.0f);
    space.rect = UiRect{Vec2(0.0f), safe.Size() / s};
    // The whole screen seen from the safe corner: a left inset of 100 px at scale 2 puts the left
    // edge at -50.
    space.edges = UiRect{-safe.min / s, (ScreenSize() - safe.min) / s};
    return space;
}

void Canvas::OnEnable() { CanvasRegistry::Of(GetEngine()).Add(*this); }

void Canvas::OnDisable() { CanvasRegistry::Of(GetEngine()).Remove(*this); }

}  // namespace engine
