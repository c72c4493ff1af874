#pragma once
// The root of a UI: laid out against a reference resolution (1280×720 by
// default) and scaled to the screen. Elements below it (RectTransforms) are
// placed in canvas units; one canvas unit is one pixel at the reference size.
//
// Scale: the screen's width and height ratios to the reference are blended
// logarithmically by `matchWidthOrHeight` (0 = follow the width, 1 = follow the
// height), and never exceed the smaller ratio: the whole reference rectangle
// stays on screen, so a 4:3 window or a small one shows every element laid out
// for 1280×720 (the spare room goes to the longer side). The canvas is then
// (screen size ÷ scale) units large, at least the reference in both directions.
//
// Physical sizes: a canvas unit is never smaller than kLeastDpPerUnit dp (a
// 390 dp high landscape phone shows the reference height just at that), so a
// size of UnitsForDp(d) units is at least d dp on every screen: a control 89
// units high is a finger wide and text 26 units high reads as 14 pt everywhere.
// A screen less than 390 dp high (or 693 wide) therefore gets a canvas smaller
// than the reference instead of smaller units; layouts anchor to the canvas's
// edges and leave room for that.
//
// Safe area: where the screen's edges are covered (a notch, rounded corners;
// the Screen service's insets), the canvas is laid out in what is left: the
// scale is worked out for the safe area, and children are placed inside it, so
// every control stays where a finger can reach it. A child that bleeds (a
// shade, a backdrop) still reaches the screen's edges.

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 size);
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    /// Canvases draw in ascending sort order (then in the order they were enabled);
    /// a higher order is on top and takes touches first.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    /// Screen size in pixels (the engine's Screen service; 1280×720 without one).
    Vec2 ScreenSize() const;
    /// The part of the screen that nothing covers, in pixels (origin bottom-left).
    UiRect SafeArea() const;
    /// Screen pixels per canvas unit: ComputeScale for the safe area, never under
    /// kLeastDpPerUnit dp.
    float ScaleFactor() const;
    /// The canvas's own size in canvas units (of its safe area).
    Vec2 Size() const;
    /// The space its direct children are laid out in: (0, 0) to Size() over the
    /// safe area, scaled to the screen; its edges reach the whole screen.
    UiSpace Space() const;

    /// Scale factor for a given screen, reference and match (exposed for tests and
    /// tools), before the physical floor.
    static float ComputeScale(Vec2 screen, Vec2 reference, float match);

    /// The least size of a canvas unit on any screen, in dp.
    static constexpr float kLeastDpPerUnit = 390.0f / 720.0f;
    /// Canvas units that measure at least `dp` density-independent pixels on every screen.
    static constexpr float UnitsForDp(float dp) { return dp / kLeastDpPerUnit; }
    /// Density-independent pixels of one canvas unit on this screen (≥ kLeastDpPerUnit).
    float DpPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 reference_{kReferenceWidth, kReferenceHeight};
    float match_ = 1.0f;  // landscape phones are 16:9 or wider: keep the full height
    int sortOrder_ = 0;
};

}  // namespace engine
