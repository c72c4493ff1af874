/*
 * Checks the visible hints against the train controller and calls the matching disable method once
 * the driver has acted. The camera and turn hints are judged by change, so their starting values
 * are remembered between calls.
 */
#include "level/HintDismissal.h"

#include "level/HelpManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Scrollbar.h"

namespace game {

namespace {

bool Shown(const engine::GameObject* hint) { return hint != nullptr && hint->ActiveInHierarchy(); }

}  // namespace

void HintDismissal::LateUpdate() {
    const TrainController* c = TrainController::instance.Get();
    if (hints == nullptr || c == nullptr) return;
    if (Shown(hints->speed) && c->scrollbar != nullptr && c->scrollbar->Value() >= 0.1f) hints->OnSpeedDisable();

    // The camera and turn hints ask for a change from what was chosen when they came up.
    const bool cam = Shown(hints->cam);
    // Taken only on the first update that sees the hint: if the count is 1 then, any other value
    // dismisses it.
    if (cam && !camShown_) camAtShow_ = c->camCount;
    if (cam && c->camCount != camAtShow_) hints->OnCamDisable();
    // Read again because the hint may just have been dismissed; its next showing then takes a new
    // starting value.
    camShown_ = Shown(hints->cam);

    const bool turn = Shown(hints->turn);
    if (turn && !turnShown_) turnAtShow_ = c->turnVal;
    if (turn && c->turnVal != turnAtShow_) hints->OnTurnDisable();
    turnShown_ = Shown(hints->turn);

    if (Shown(hints->WarningText) && c->isBraking) hints->OnWarningDisable();
}

}  // namespace game
