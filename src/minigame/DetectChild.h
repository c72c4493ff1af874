#pragma once
// On a toy train's engine: the cars of the train whose TrainStart the engine
// sets together with its own when a signal halts or releases the train.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class DetectChild : public engine::Component {
public:
    /// The train's other cars, in order (scene data); each carries an AddForce.
    std::vector<engine::Ref<engine::GameObject>> child;
};

}  // namespace game
