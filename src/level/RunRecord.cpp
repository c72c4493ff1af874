/*
 * Publishes the running level's record and reads the driven distance from the current train.
 */
#include "level/RunRecord.h"

#include "level/TrainManager.h"
#include "platform/core/ProcessState.h"

namespace game {

engine::Ref<RunRecord> RunRecord::instance;

namespace {
// Empties the static reference when process state is reset.
const engine::ProcessReset kResetInstance([] { RunRecord::instance.Reset(); });
}  // namespace

float RunRecord::MetresDriven() const {
    const TrainManager* train = TrainManager::instance.Get();
    return train != nullptr ? train->driven : 0.0f;
}

}  // namespace game
