/*
 * Gives the level a table of operations by name, built on the first call and shared by all walkers
 * of this type. Its SetPath entry takes a path object and looks up the PathManager; a null object
 * becomes a null path.
 */
#include "waypoints/WaypointWalker.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace game {

void WaypointWalker::StartPeopleWalk() {
    // With onStart set this does nothing, even after the walker's own walk has ended.
    if (!onStart) StartMove();
}

void WaypointWalker::Kill() { KillTweens(); }

void WaypointWalker::SetPathObject(engine::GameObject* path) {
    SetPath(path != nullptr ? path->GetComponentInChildren<PathManager>() : nullptr);
}

const engine::OperationTable* WaypointWalker::Operations() const {
    static const engine::OperationTable table = [] {
        auto builder = engine::OperationTable::For<WaypointWalker>();
        builder
            .Add("StartPeopleWalk", &WaypointWalker::StartPeopleWalk)
            .Add("StartMove", &WaypointWalker::StartMove)
            .Add("Stop", &WaypointWalker::Stop)
            .Add("Reset", &WaypointWalker::Reset)
            .Add("Pause", &WaypointWalker::Pause)
            .Add("Resume", &WaypointWalker::Resume)
            .Add("Kill", &WaypointWalker::Kill)
            .Add("ChangeSpeed", &WaypointWalker::ChangeSpeed)
            .Add("SetPath", &WaypointWalker::SetPathObject);
        return std::move(builder).Build();
    }();
    return &table;
}

}  // namespace game
