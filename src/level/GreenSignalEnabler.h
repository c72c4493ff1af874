#pragma once
// A trigger volume on the crossing traffic's path: the first obstacle-tagged
// object through it turns its signal green.

#include "platform/core/Component.h"

namespace game {

class SignalManager;

class GreenSignalEnabler : public engine::Component {
public:
    /// The signal this volume turns green (scene data).
    SignalManager* _signal = nullptr;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
