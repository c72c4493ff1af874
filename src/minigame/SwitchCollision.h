#pragma once
// On the switch pieces the cars touch: while any car ("TrainEngine" in its
// name) is in contact with any switch, no switch of the level changes; the guard
// opens when the last car of a train leaves a switch.

#include "platform/core/Component.h"

namespace game {

class SwitchCollision : public engine::Component {
public:
    /// Shared by every switch: true while a train is on a switch.
    static bool inStay;

    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};

}  // namespace game
