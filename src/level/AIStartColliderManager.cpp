#include "level/AIStartColliderManager.h"

#include "level/AITrainMovement.h"
#include "platform/core/Operations.h"

namespace game {

void AIStartColliderManager::ReleaseTrain() {
    if (_Train != nullptr) _Train->_IsStart = true;
}

const engine::OperationTable* AIStartColliderManager::Operations() const {
    static const engine::OperationTable table =
        engine::OperationTable::For<AIStartColliderManager>().Add("ReleaseTrain", &AIStartColliderManager::ReleaseTrain).Build();
    return &table;
}

}  // namespace game
