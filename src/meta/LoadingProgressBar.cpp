/*
 * Copies the loading page's progress into the bar and its label on each update.
 */
#include "meta/LoadingProgressBar.h"

#include <cmath>
#include <string>

#include "meta/LoadingPage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void LoadingProgressBar::Update() {
    const LoadingPage* loading = page.Get();
    if (loading == nullptr) return;
    const float progress = loading->Progress();
    // The fill is sized by its anchors: progress 0.45 spans the left 45 % of its parent at full
    // height.
    if (engine::RectTransform* bar = fill.Get()) bar->SetAnchors(engine::Vec2(0.0f), engine::Vec2(progress, 1.0f));
    if (engine::Text* text = percent.Get()) text->SetText(std::to_string(std::lround(progress * 100.0f)) + " %");
}

}  // namespace game
