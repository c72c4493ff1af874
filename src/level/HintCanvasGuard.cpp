/*
 * Works out afresh in each late update whether a canvas may be drawn, so nothing has to report a
 * pause or pop-up to it.
 */
#include "level/HintCanvasGuard.h"

#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace game {

void HintCanvasGuard::LateUpdate() {
    if (canvas == nullptr) return;
    bool covered = GetEngine().Clock().TimeScale() == 0.0;
    if (const TrainController* controls = TrainController::instance.Get()) {
        for (const engine::GameObject* popUp : {controls->PausePopUp, controls->LC_PopUp, controls->LF_PopUp}) {
            if (popUp != nullptr && popUp->ActiveInHierarchy()) covered = true;
        }
    }
    // The two being equal means the canvas is in the wrong state, so it is set only when it must
    // change.
    if (canvas->Enabled() == covered) canvas->SetEnabled(!covered);
}

}  // namespace game
