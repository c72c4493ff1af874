#include "level/CameraEffectGuard.h"

#include "level/TrainController.h"
#include "platform/core/GameObject.h"

namespace game {

bool CameraEffectGuard::DangerNear() const {
    for (const auto& danger : dangers) {
        if (danger && danger()) return true;
    }
    return false;
}

void CameraEffectGuard::LateUpdate() {
    TrainController* controls = controller.Get();
    if (controls == nullptr || effect == nullptr) return;
    bool on = effect->ActiveSelf();
    bool ended = effectWasOn_ && !on;
    if (on && DangerNear()) {
        effect->SetActive(false);
        on = false;
        ended = true;  // also when it came on this very frame, leaving the cab
    }
    if (on) {
        if (!effectWasOn_) viewAtStart_ = controls->camCount;
        if (controls->camCount != viewAtStart_) chosenView_ = controls->camCount;
    } else {
        // The effect is over: back to the player's view (views cycle, so step round to it).
        if (ended) {
            for (int i = 0; i < 4 && controls->camCount != chosenView_; ++i) controls->CameraCheck();
        }
        chosenView_ = controls->camCount;
    }
    effectWasOn_ = on;
}

}  // namespace game
