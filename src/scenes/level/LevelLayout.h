#pragma once
// Where the driving level's screen puts things, in canvas units. The level's
// canvases are laid out against 1440×720 (so the canvas is at least 1440 units
// wide and 720 high on every screen, a unit never under 0.54 dp): the controls
// and read-outs keep to the top and the bottom band (a third of the height
// each), so the middle third of the height stays clear from edge to edge, and
// the middle third of the width stays clear up to just above the track's
// vanishing point (a sixth of the height down: the cameras look down a fixed
// 19°). Controls are at least kControl units both ways (52 dp on the smallest
// phone) and text at least kText units (14 pt there).
//
//   top band     pause, points lever     [stop bar / key help]       time
//                hint card                                           station, signal, route
//   ......................................................................................
//   bottom band  < | >   limit sign            speedometer      light camera    throttle
//                brake horn                    speed            doors   gear

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "scenes/kit/Hud.h"

namespace game::LevelLayout {

inline constexpr engine::Vec2 kReference{1440.0f, 720.0f};

inline constexpr float kMargin = 24.0f;
inline constexpr float kGap = 12.0f;
inline constexpr float kControl = 96.0f;
inline constexpr float kText = 26.0f;
static_assert(kControl >= kit::kMinControlSize && kText >= kit::kMinTextSize);

/// The height of each band, top and bottom: a third of the reference height.
inline constexpr float kBand = 240.0f;
/// The two rows of controls in a band, from its outer edge: the first row's
/// offset, the second's.
inline constexpr float kRow1 = kMargin;
inline constexpr float kRow2 = kMargin + kControl + kGap;

/// The top band's left: the pause button, the points lever beside it (its L and
/// R, its stick after it).
inline constexpr float kPointsLeverLeft = 164.0f;
inline constexpr engine::Vec2 kPointsLeverSize{220.0f, kControl};
inline constexpr float kPointsStickX = 437.0f;

/// The hint and notice cards: one slot under the pause button (the card stack
/// shows the most urgent one; the others wait their turn).
inline constexpr engine::Vec2 kCardSize{400.0f, 104.0f};
inline constexpr float kCardTop = kRow2;
inline constexpr float kCardStep = 112.0f;
inline constexpr int kCardSlots = 1;

/// The one-line read-outs (time, station, signal, route) in the top band's right
/// column, one row each.
inline constexpr engine::Vec2 kReadOutSize{376.0f, 46.0f};
inline constexpr float kReadOutTop = kMargin;
inline constexpr float kReadOutStep = 52.0f;
/// The route guidance, the column's fourth and last row: two lines of text, down
/// to the top band's foot.
inline constexpr engine::Vec2 kGuidanceSize{kReadOutSize.x, 2.0f * kText + 8.0f};
static_assert(kReadOutTop + 3.0f * kReadOutStep + kGuidanceSize.y <= kBand);

/// The strip at the top edge's middle (the stop bar, or the key help), between
/// the left column and the read-outs, above the vanishing point: kTopStripInset
/// units from each side edge, kTopStripHeight high.
inline constexpr float kTopStripInset = 476.0f;
inline constexpr float kTopStripHeight = 88.0f;
inline constexpr float kTopStripTop = 10.0f;
/// The stop bar's scale, inside the strip at its narrowest (1440 units wide).
inline constexpr float kStopBarWidth = 440.0f;

/// The bottom band's left: the turn buttons (row 2) over the brake and the horn
/// (row 1); the speed limit sign after the turn buttons, the way to a limit under it.
inline constexpr engine::Vec2 kBrakeSize{220.0f, kControl};
inline constexpr float kHornLeft = 256.0f;
inline constexpr float kTurnStep = kControl + kGap;
inline constexpr float kLimitSignLeft = 364.0f;

/// The speedometer in the bottom band, in the middle of the room the left and
/// the right controls leave it (a little left of the screen's middle).
inline constexpr engine::Vec2 kDialSize{300.0f, 165.0f};
inline constexpr float kDialBottom = 60.0f;
inline constexpr engine::Vec2 kSpeedPanelSize{250.0f, 50.0f};

/// The bottom band's right: the throttle lever against the edge (its notch
/// numbers on its right), a grid of three columns of buttons beside it (light,
/// camera over the doors and the gear).
inline constexpr engine::Vec2 kThrottleSize{kControl, 180.0f};
inline constexpr float kThrottleRight = 76.0f;  ///< from the right edge to the lever (its numbers in between)
inline constexpr float kGridColumn = 118.0f;
/// The right edge of the grid's last column, from the screen's right edge.
inline constexpr float kGridRight = kThrottleRight + kThrottleSize.x + kGap;
inline constexpr float GridX(int column) { return -(kGridRight + (2 - column) * (kGridColumn + kGap)); }
/// Where the left controls end (the limit sign) and the right ones begin, from their edges.
inline constexpr float kLeftControlsWidth = kLimitSignLeft + kControl + kGap;
inline constexpr float kRightControlsWidth = kGridRight + 3.0f * kGridColumn + 3.0f * kGap;
inline constexpr float kDialShift = 0.5f * (kLeftControlsWidth - kRightControlsWidth);

/// The rectangle (canvas units, origin bottom-left) that the view ahead needs clear
/// on a canvas of `size`: the middle third of the width, from a sixth of the height
/// down (less a little: the vanishing point's own height) to two thirds down.
inline engine::UiRect ViewAhead(engine::Vec2 size) {
    return engine::UiRect{engine::Vec2(size.x / 3.0f, size.y / 3.0f), engine::Vec2(2.0f * size.x / 3.0f, 0.85f * size.y)};
}
/// The middle third of the height, across the whole width: where the line runs
/// towards the driver and the crossing trains come in from the sides.
inline engine::UiRect MiddleThird(engine::Vec2 size) {
    return engine::UiRect{engine::Vec2(0.0f, size.y / 3.0f), engine::Vec2(size.x, 2.0f * size.y / 3.0f)};
}

}  // namespace game::LevelLayout
