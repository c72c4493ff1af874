#pragma once
// The walker of a walking figure (a passenger at a station): walks its path when
// created (`onStart`) or when the level calls StartPeopleWalk.

#include "waypoints/PathWalker.h"

namespace game {

class WaypointWalker : public PathWalker {
public:
    using TimeValue = PathWalker::TimeValue;
    using LoopType = PathWalker::LoopType;

    /// Starts the walk (as StartMove) unless `onStart` is set: such a walker started by itself.
    void StartPeopleWalk();
    /// Removes the walker's tweens without ending its walk: it stays where it is and does not go on.
    void Kill();

    /// StartPeopleWalk, StartMove, Stop, Reset, Pause, Resume, Kill, ChangeSpeed(float), SetPath(path object).
    const engine::OperationTable* Operations() const override;

private:
    void SetPathObject(engine::GameObject* path);
};

}  // namespace game
