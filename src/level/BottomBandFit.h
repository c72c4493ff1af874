#pragma once
// Keeps the driving screen's bottom band of controls below the middle third of
// the screen's height when the safe area starts above the screen's foot (a
// phone's home bar): the band there is then shorter, and the rows come closer
// to the safe edge and to each other (never closer than kLeastGap), the
// throttle lever gets shorter and the read-outs under the controls' rows (the
// speedometer) move down into the covered strip, which they may read in. With
// no inset at the foot the rows keep their own places. Runs after the frame's
// updates, before drawing.

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class BottomBandFit : public engine::Component {
public:
    /// The canvas the band is laid out in (its safe area and scale).
    engine::Canvas* canvas = nullptr;
    /// The controls of the first row (at the foot) and of the second, each
    /// kRowHeight high and anchored to the canvas's foot.
    std::vector<engine::RectTransform*> row1;
    std::vector<engine::RectTransform*> row2;
    /// The throttle levers (one a layout): on the first row, as high as the band
    /// leaves room for (their captions over them), at most their own height.
    std::vector<engine::RectTransform*> levers;
    /// What stands under the rows' tops without taking touches (the dial and
    /// the speed read-out): moved down by the inset at the foot, into the strip it covers.
    std::vector<engine::RectTransform*> readOuts;

    /// Canvas units: the rows' height, the margins and gap they keep when there
    /// is room, the least gap, the room the lever's caption takes.
    float rowHeight = 96.0f;
    float margin = 24.0f;
    float gap = 12.0f;
    static constexpr float kLeastGap = 4.0f;
    float leverCaption = 34.0f;

    void Start() override;
    void LateUpdate() override;

private:
    struct Rest {
        engine::RectTransform* rect;
        float y;
    };
    std::vector<Rest> readOutRest_;
    std::vector<Rest> leverHeights_;
};

}  // namespace game
