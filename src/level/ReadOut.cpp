/*
 * Helpers shared by the driver's read-outs: distance text, visibility switching and finding the
 * player's train body.
 */
#include "level/ReadOut.h"

#include <algorithm>

#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game::ReadOut {

std::string Metres(float metres) {
    // Adding 0.5 before truncating rounds halves up: 244 gives 24 and "240 m", 245 gives 25 and
    // "250 m".
    const int rounded = static_cast<int>(std::max(0.0f, metres) / 10.0f + 0.5f) * 10;
    return std::to_string(rounded) + " m";
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

const engine::Rigidbody* TrainBody() {
    const TrainManager* train = TrainManager::instance.Get();
    if (train == nullptr || !train->IsActiveAndEnabled()) return nullptr;
    return train->Body();
}

}  // namespace game::ReadOut
