#pragma once
// The first-signal hint: a one-time volume on the track. When a train's part
// named with "Capsule" enters it, the board runs at a twentieth of its speed and
// a picture points at the signal to tap, until a tap turns a signal red.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SignalHelpManager : public engine::Component {
public:
    /// Time scale while the hint is shown.
    static constexpr double kSlowMotion = 0.05;

    static engine::Ref<SignalHelpManager> instance;

    /// The picture pointing at the signal to tap (scene data).
    engine::Ref<engine::GameObject> greenButton;
    /// The level's first hint, hidden when this one shows (scene data).
    engine::Ref<engine::GameObject> help1;

    bool Shown() const { return shown_; }

    void Awake() override { instance = this; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool shown_ = false;
};

}  // namespace game
