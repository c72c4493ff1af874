/*
 * Stops game time while the screen is taller than wide and restarts it afterwards. holding_ marks
 * a stop made here, so a pause made elsewhere is not lifted by turning the screen.
 */
#include "level/PortraitPause.h"

#include "core/RunState.h"
#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace game {

void PortraitPause::Update() {
    engine::FrameClock& clock = GetEngine().Clock();
    const engine::Screen* screen = GetEngine().GetServices().Get<engine::Screen>();
    const bool upright = screen != nullptr && screen->height > screen->width;
    const TrainController* controls = controller.Get();
    if (upright && !holding_) {
        // A level paused by the player, or over, is left as it is.
        if (controls == nullptr || controls->IsPopUpShown() || RunState::IsGameOver() || clock.TimeScale() == 0.0) return;
        holding_ = true;
        clock.SetTimeScale(0.0);
    } else if (!upright && holding_) {
        holding_ = false;
        // A pop-up shown meanwhile keeps the clock stopped, though the hold itself ends.
        if (controls == nullptr || !controls->IsPopUpShown()) clock.SetTimeScale(1.0);
    }
}

// Update no longer runs once disabled, so a hold still in force is released here.
void PortraitPause::OnDisable() {
    if (!holding_) return;
    holding_ = false;
    GetEngine().Clock().SetTimeScale(1.0);
}

}  // namespace game
