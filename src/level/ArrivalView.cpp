#include "level/ArrivalView.h"

#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
/// The view from ahead of the locomotive, looking back along the train and the platform.
constexpr int kFrontView = 3;
constexpr int kViews = 4;
}  // namespace

void ArrivalView::Update() {
    TrainController* c = controller.Get();
    if (c == nullptr || c->LC_PopUp == nullptr) return;
    const bool open = c->LC_PopUp->ActiveInHierarchy();
    if (!open) {
        shown_ = false;
        return;
    }
    if (!shown_) {
        shown_ = true;
        c->OpenDoor();
        // Step through the views as the camera button does, so the HUD follows.
        for (int i = 0; i < kViews && c->camCount != kFrontView; ++i) c->CameraCheck();
    }
    // Every frame while it shows: the screen may turn or change its safe area.
    if (card != nullptr && cardSide != 0) {
        if (auto* rect = card->GetComponent<engine::RectTransform>()) {
            // Against that side, a margin from the edge of the safe area (the card's
            // shade reaches the screen's edges), whatever the screen's width; still
            // grown in about its middle.
            engine::RectLayout l = rect->Layout();
            l.anchorMin.x = l.anchorMax.x = cardSide < 0 ? 0.0f : 1.0f;
            float inset = 0.0f;
            if (const engine::Canvas* canvas = rect->GetCanvas()) {
                const engine::UiRect safe = canvas->SafeArea();
                const float covered = cardSide < 0 ? safe.min.x : canvas->ScreenSize().x - safe.max.x;
                inset = covered / canvas->ScaleFactor();
            }
            const float fromEdge = inset + kCardMargin + 0.5f * l.sizeDelta.x;
            l.anchoredPosition.x = cardSide < 0 ? fromEdge : -fromEdge;
            rect->SetLayout(l);
        }
    }
}

}  // namespace game
