#pragma once
// Where the driving level's screen puts things, in units of the 1280×720
// canvas (the canvas is at least that large; wider screens add width between
// the columns). The controls keep to a left and a right column and the bottom
// band, the read-outs to the top corners and the top edge, so the view ahead —
// the middle third of the width, from just above the track's vanishing point
// (a sixth of the height down: the cameras look down a fixed 19°) to two thirds
// of the height — stays clear. Controls are at least kControl units both ways
// (48 dp on the smallest phone screens, where a unit is about half a point)
// and text at least kText units (14 pt there).

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "scenes/kit/Hud.h"

namespace game::LevelLayout {

inline constexpr float kMargin = 24.0f;
inline constexpr float kControl = 96.0f;
inline constexpr float kText = 26.0f;
static_assert(kControl >= kit::kMinControlSize && kText >= kit::kMinTextSize);

/// The cards (hints, notices) stack in the left column under the pause button:
/// the first's top-left corner kCardTop units down, each next kCardStep lower.
inline constexpr engine::Vec2 kCardSize{400.0f, 104.0f};
inline constexpr float kCardTop = 132.0f;
inline constexpr float kCardStep = 112.0f;
inline constexpr int kCardSlots = 2;

/// The one-line read-outs of the way ahead (station, signal, route) stand in the
/// right column under LIGHT and CAMERA, one row each.
inline constexpr engine::Vec2 kReadOutSize{376.0f, 48.0f};
inline constexpr float kReadOutTop = 132.0f;
inline constexpr float kReadOutStep = 56.0f;

/// The strip at the top edge's middle (the stop bar, or the key help), above the view ahead.
inline constexpr engine::Vec2 kTopStripSize{560.0f, 88.0f};
inline constexpr float kTopStripTop = 10.0f;

/// The rectangle (canvas units, origin bottom-left) that the view ahead needs clear
/// on a canvas of `size`: the middle third of the width, from a sixth of the height
/// down (less a little: the vanishing point's own height) to two thirds down.
inline engine::UiRect ViewAhead(engine::Vec2 size) {
    return engine::UiRect{engine::Vec2(size.x / 3.0f, size.y / 3.0f), engine::Vec2(2.0f * size.x / 3.0f, 0.85f * size.y)};
}

}  // namespace game::LevelLayout
