#pragma once
// The walker of a vehicle driving a path through a level. It walks like the
// waypoint walker but starts only by itself (`onStart`), can limit how many
// passes a looping path makes, and when its walk is over it puts its object far
// out of the way, at (0, 0, 5000).

#include <cstdint>

#include "waypoints/PathWalker.h"

namespace game {

class VehicleWalker : public PathWalker {
public:
    using TimeValue = PathWalker::TimeValue;
    using LoopType = PathWalker::LoopType;

    /// Where a finished vehicle is put.
    static constexpr engine::Vec3 kParkedPosition{0.0f, 0.0f, 5000.0f};

    /// Passes of a `loop` path that may begin before the loop type turns to `none`;
    /// the vehicle drives max(numberOfLoop, 1) + 1 passes in all.
    std::int32_t numberOfLoop = 0;

    /// StartMove, Stop, Reset, Pause, Resume, ChangeSpeed(float), SetPath(path object).
    const engine::OperationTable* Operations() const override;

protected:
    void FinishWalk() override;
    void OnLoopPassEnded() override;

private:
    void SetPathObject(engine::GameObject* path);
};

}  // namespace game
