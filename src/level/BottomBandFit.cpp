/*
 * Lays the bottom controls out afresh each frame from the canvas's current scale and safe area.
 * Start records the read-outs' positions and the levers' full heights, and LateUpdate works from
 * those records rather than from its own last result, so repeated runs do not drift.
 */
#include "level/BottomBandFit.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

void BottomBandFit::Start() {
    for (engine::RectTransform* r : readOuts) {
        if (r != nullptr) readOutRest_.push_back({r, r->AnchoredPosition().y});
    }
    for (engine::RectTransform* r : levers) {
        if (r != nullptr) leverHeights_.push_back({r, r->SizeDelta().y});
    }
}

void BottomBandFit::LateUpdate() {
    if (canvas == nullptr) return;
    const float scale = canvas->ScaleFactor();
    if (!(scale > 0.0f)) return;
    // Canvas units: the strip the safe area leaves at the foot, and the band from
    // the safe edge up to the middle third of the screen.
    const float inset = canvas->SafeArea().min.y / scale;
    const float band = canvas->ScreenSize().y / 3.0f / scale - inset;
    float foot = std::max(kLeastGap, margin - inset);
    float between = gap;
    const auto top = [&] { return foot + 2.0f * rowHeight + between + kLeastGap; };
    // The gap gives way first, then the foot. With the default sizes at scale 1, a 720 high screen
    // with an inset of 40 leaves a band of 200: top() is 212, so between drops to 4, then foot
    // from 4 to 0.
    if (top() > band) between = std::max(kLeastGap, band - foot - 2.0f * rowHeight - kLeastGap);
    if (top() > band) foot = std::max(0.0f, band - 2.0f * rowHeight - between - kLeastGap);
    const auto place = [](engine::RectTransform* r, float y) {
        if (r != nullptr && r->AnchoredPosition().y != y) r->SetAnchoredPosition(engine::Vec2(r->AnchoredPosition().x, y));
    };
    for (engine::RectTransform* r : row1) place(r, foot);
    for (engine::RectTransform* r : row2) place(r, foot + rowHeight + between);
    for (const Rest& lever : leverHeights_) {
        place(lever.rect, foot);
        // A lever must start at least rowHeight tall, since std::clamp needs its lower bound no
        // higher than its upper.
        const float height = std::clamp(band - foot - leverCaption, rowHeight, lever.y);
        if (lever.rect->SizeDelta().y != height) lever.rect->SetSizeDelta(engine::Vec2(lever.rect->SizeDelta().x, height));
    }
    for (const Rest& r : readOutRest_) place(r.rect, r.y - inset);
}

}  // namespace game
