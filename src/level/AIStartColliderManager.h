#pragma once
// A start point on the player's track (a trigger volume tagged "AI_Start"): the
// player's train passing it releases the other train it names.

#include "platform/core/Component.h"

namespace game {

class AITrainMovement;

class AIStartColliderManager : public engine::Component {
public:
    /// The train this start point releases (scene data).
    AITrainMovement* _Train = nullptr;

    /// Releases `_Train`; the player's train calls it as the named operation
    /// "ReleaseTrain" when it enters this volume. A second call changes nothing.
    void ReleaseTrain();

    const engine::OperationTable* Operations() const override;
};

}  // namespace game
