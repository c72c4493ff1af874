#include "level/HintPanelBindings.h"

#include "level/HelpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

void HintPanelBindings::OnEnable() {
    if (hints == nullptr || shown_) return;
    shown_ = true;
    hints->OnHornHelpEnable();
    if (listening_) return;
    if (engine::GameObject* horn = GetEngine().Scenes().Find("HornBtn")) {
        if (auto* button = horn->GetComponent<engine::Button>()) {
            HelpManager* h = hints;
            button->OnPressed().AddListener([h] { h->OnHornDisable(); }, this);
            listening_ = true;
        }
    }
}

void HintPanelBindings::LateUpdate() {
    // The throttle hint has gone (SpeedOFF): the horn hint, which waited behind it
    // in the card slot, has its turn now and goes a few seconds later (or at once
    // when the driver sounds the horn).
    if (hints == nullptr || !shown_ || hints->speed == nullptr || hints->horn == nullptr) return;
    if (!hints->speed->ActiveSelf() && hints->horn->ActiveSelf()) {
        HelpManager* h = hints;
        Invoke("HornHintGone", HelpManager::kHintSeconds, [h] { h->OnHornDisable(); });
        hints = nullptr;
    }
}

}  // namespace game
