#include "level/RouteGuidance.h"

#include <algorithm>

#include "core/RunState.h"
#include "level/ReadOut.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using ReadOut::SetShown;

std::string RouteGuidance::Way(const std::string& station, int turn, bool twoLines) {
    return station + (twoLines ? ":\n" : ": ") + (turn < 0 ? "keep left" : (turn > 0 ? "keep right" : "keep straight"));
}

std::string RouteGuidance::WrongLine(bool siding, float metresLeft) {
    return std::string("Wrong line: this ") + (siding ? "siding" : "line") + " ends in " + ReadOut::Metres(metresLeft);
}

void RouteGuidance::Hide() {
    SetShown(panel, false);
    SetShown(wrongLine, false);
}

void RouteGuidance::Update() {
    const TrainController* controls = controller.Get();
    const engine::Rigidbody* body = ReadOut::TrainBody();
    if (body == nullptr || controls == nullptr || map == nullptr) return;
    const RouteMap::Where where = map->Locate(body->Position());
    wrong_ = !where.onRoute;
    left_ = where.lineLeft - locomotiveHalfLength;
    if (RunState::IsGameOver() || controls->IsPopUpShown()) {
        Hide();
        return;
    }
    SetShown(wrongLine, wrong_);
    if (wrong_) {
        if (wrongLineText != nullptr) wrongLineText->SetText(WrongLine(where.line == nullptr || where.line->name != "MainLine", left_));
        SetShown(panel, false);
        return;
    }
    const float front = where.along + locomotiveHalfLength;
    const float reach = std::max(kShowFrom, glm::length(body->Velocity()) * kShowSeconds);
    // A junction acts while any of the locomotive is in its volume: its way is
    // named until the locomotive's rear is well out (its bounds, which the volume
    // sees, reach a step's run ahead), and only then the next one's.
    const float clear = 2.0f * locomotiveHalfLength + kClearMargin;
    const Junction* next = nullptr;
    for (const Junction& j : junctions) {
        if (front <= j.to + clear && (next == nullptr || j.to < next->to)) next = &j;
    }
    // The reach sways with the speed: a junction once named stays named.
    const int index = next != nullptr ? static_cast<int>(next - junctions.data()) : -1;
    const bool shown = next != nullptr && (index == named_ || next->from - front <= reach);
    named_ = shown ? index : -1;
    SetShown(panel, shown);
    if (!shown) return;
    if (text != nullptr) text->SetText(Way(station, next->turn, true));

    const int choice = controls->turnVal < 0 ? -1 : (controls->turnVal > 0 ? 1 : 0);
    if (face != nullptr) face->SetColour(choice == next->turn ? chosen : notChosen);
}

}  // namespace game
