/*
 * Follows the stops at stations on the way, from a standing train to a served station, and keeps
 * the card and the passengers' way out in step with them. Each frame Update first releases
 * passengers whose walk has ended, then takes the front and speed from StationStop and the doors
 * from TrainController to find the platform the train stands at. That choice sets the passengers'
 * side and runs the door timer, which serves the station once it is full. The served message then
 * holds the card until a delayed call gives it back.
 */
#include "level/StationCalls.h"

#include <algorithm>
#include <cmath>

#include "core/RunState.h"
#include "level/ReadOut.h"
#include "level/RunRecord.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "waypoints/PathManager.h"
#include "waypoints/WaypointWalker.h"

namespace game {

std::string StationCalls::ServedLine(const std::vector<std::string>& names) {
    std::string line = "Served ";
    for (size_t i = 0; i < names.size(); ++i) {
        // The separator goes before every name but the first: of three names, index 1 gets ", "
        // and index 2 " and ", while two names get " and " alone.
        if (i > 0) line += i + 1 == names.size() ? " and " : ", ";
        line += names[i];
    }
    return line;
}

std::string StationCalls::AskLine(const std::string& name) { return name + ": open the doors for the passengers"; }
std::string StationCalls::DoneLine(const std::string& name) { return name + " served: thank you!"; }

void StationCalls::Update() {
    LetPassengersOff();
    const TrainController* controls = controller.Get();
    const StationStop* train = stop.Get();
    if (controls == nullptr || train == nullptr || RunState::IsGameOver()) {
        // A served message still showing is left to its delayed call, even once the level is over.
        if (!told_) ReadOut::SetShown(card, false);
        return;
    }
    // The whole train at a platform, standing.
    standing_ = nullptr;
    const float front = train->Front();
    if (!train->OffRoute() && train->Speed() < kStandSpeed) {
        for (const Call& c : calls) {
            // Both ends must fit: with a 40 m train and a platform from 100 to 160, the front must
            // stand between 140 and 160. The pointer goes into `calls`, so that vector must not
            // grow or shrink while it is held.
            if (front <= c.to && front - trainLength >= c.from) standing_ = &c;
        }
    }
    WalkOutOn(standing_ != nullptr ? standing_->side : endSide);
    if (standing_ != nullptr && !standing_->served && controls->doorsOpen) {
        open_ += static_cast<float>(GetEngine().Clock().DeltaTime());
    } else {
        // Closed doors or a moving train start the count afresh, so the seconds must be unbroken.
        open_ = 0.0f;
    }
    if (standing_ != nullptr && !standing_->served && open_ >= kServeSeconds) {
        // standing_ is a pointer to const, so its index in `calls` is used to reach the entry that
        // can be changed.
        Call& served = calls[static_cast<size_t>(standing_ - calls.data())];
        served.served = true;
        if (RunRecord* record = RunRecord::instance.Get()) record->stationsServed.push_back(served.name);
        if (cardText != nullptr) cardText->SetText(DoneLine(served.name));
        ReadOut::SetShown(card, true);
        told_ = true;
        Invoke("HideServed", kServedSeconds, [this] {
            told_ = false;
            ReadOut::SetShown(card, false);
        });
        // Leaves before the asking part below, which would hide the card again in this same frame.
        return;
    }
    if (told_) return;
    const bool ask = standing_ != nullptr && !standing_->served;
    if (ask && cardText != nullptr) cardText->SetText(AskLine(standing_->name));
    ReadOut::SetShown(card, ask);
}

// walkSide_ starts at 0, which is neither side, so the first call with +1 or −1 does its work.
// Without a train the side is not stored, and the next frame tries again.
void StationCalls::WalkOutOn(float side) {
    if (side == walkSide_) return;
    const TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr) return;
    walkSide_ = side;
    const auto onSide = [side](engine::Transform& t) {
        engine::Vec3 p = t.LocalPosition();
        // Only the sign of x is set, so repeating it does no harm: −2 becomes 2 for side +1 and
        // stays 2 if a path is met twice.
        p.x = side * std::fabs(p.x);
        t.SetLocalPosition(p);
    };
    for (WaypointWalker* walker : train->_walkers) {
        if (walker == nullptr || walker->IsWalking() || walker->HasWalked()) continue;
        if (walker->pathContainer) {
            for (const auto& w : walker->pathContainer->waypoints) {
                if (engine::GameObject* g = w.Get()) onSide(g->GetTransform());
            }
        }
        // In the coach, facing its doors on that side.
        onSide(walker->GetTransform());
        walker->GetTransform().SetLocalEulerAngles(engine::Vec3(0.0f, 90.0f * side, 0.0f));
    }
}

void StationCalls::LetPassengersOff() {
    TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr) return;
    // Those whose walk out has ended have left the train: they stand where they are
    // and no longer walk when the doors open again.
    std::vector<WaypointWalker*>& walkers = train->_walkers;
    // The test also detaches the walker it removes, which works because remove_if calls it once
    // for each element. Null entries stay in the list, so its readers must check for them.
    walkers.erase(std::remove_if(walkers.begin(), walkers.end(),
                                 [](WaypointWalker* w) {
                                     if (w == nullptr || w->IsWalking() || !w->HasWalked()) return false;
                                     w->GetTransform().SetParent(nullptr, true);
                                     return true;
                                 }),
                  walkers.end());
}

}  // namespace game
