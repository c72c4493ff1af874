/*
 * Sets the start flag that the named train's Update polls each frame, and exposes that action by
 * name.
 */
#include "level/AIStartColliderManager.h"

#include "level/AITrainMovement.h"
#include <utility>

#include "platform/core/Operations.h"

namespace game {

void AIStartColliderManager::ReleaseTrain() {
    if (_Train != nullptr) _Train->_IsStart = true;
}

const engine::OperationTable* AIStartColliderManager::Operations() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    static const engine::OperationTable table = [] {
        auto builder = engine::OperationTable::For<AIStartColliderManager>();
        builder.Add("ReleaseTrain", &AIStartColliderManager::ReleaseTrain);
        return std::move(builder).Build();
    }();
    return &table;
}

}  // namespace game
