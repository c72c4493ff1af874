/*
 * Adds to the shared walk what a vehicle does at the end of its path: OnLoopPassEnded counts loop
 * passes down and then turns the loop type to none, so that the walk ends in FinishWalk, which
 * parks the object.
 */
#include "waypoints/VehicleWalker.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace game {

void VehicleWalker::FinishWalk() {
    PathWalker::FinishWalk();
    GetTransform().SetPosition(kParkedPosition);
}

void VehicleWalker::OnLoopPassEnded() {
    // Starting from 2, the first call leaves 1 and the path loops on, the second leaves 0 and ends
    // the looping. Starting from 0 gives -1, which ends it at the first call.
    --numberOfLoop;
    if (numberOfLoop < 1) {
        looptype = LoopType::none;
        // The walk under way goes on: it is a routine, and the component has no per-frame work.
        SetEnabled(false);
    }
}

void VehicleWalker::SetPathObject(engine::GameObject* path) {
    SetPath(path != nullptr ? path->GetComponentInChildren<PathManager>() : nullptr);
}

const engine::OperationTable* VehicleWalker::Operations() const {
    static const engine::OperationTable table = [] {
        auto builder = engine::OperationTable::For<VehicleWalker>();
        builder
            .Add("StartMove", &VehicleWalker::StartMove)
            .Add("Stop", &VehicleWalker::Stop)
            .Add("Reset", &VehicleWalker::Reset)
            .Add("Pause", &VehicleWalker::Pause)
            .Add("Resume", &VehicleWalker::Resume)
            .Add("ChangeSpeed", &VehicleWalker::ChangeSpeed)
            .Add("SetPath", &VehicleWalker::SetPathObject);
        return std::move(builder).Build();
    }();
    return &table;
}

}  // namespace game
