#pragma once
// The first-signal hint: a one-time volume on the track. When a train's part
// named with "Capsule" enters it, the board runs at a twentieth of its speed and
// a picture points at the signal to tap, until a tap turns a signal red. A
// player who has turned that signal red before the train comes has done what
// the hint would ask: the hint then stays away and the board runs on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SignalManagerPaperTrain;

class SignalHelpManager : public engine::Component {
public:
    /// Time scale while the hint is shown.
    static constexpr double kSlowMotion = 0.05;

    static engine::Ref<SignalHelpManager> instance;

    /// The picture pointing at the signal to tap (scene data).
    engine::Ref<engine::GameObject> greenButton;
    /// The level's first hint, hidden when this one shows (scene data).
    engine::Ref<engine::GameObject> help1;
    /// The signal the picture points at (scene data; may be empty).
    engine::Ref<SignalManagerPaperTrain> signal;

    /// The volume has fired (the hint showed, or was not needed).
    bool Shown() const { return shown_; }
    /// The hint is up and waits for a signal to be turned red.
    bool Waiting() const { return waiting_; }
    /// A signal was turned red: the hint goes and the board runs at normal speed.
    void Dismiss();

    void Awake() override { instance = this; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool shown_ = false;
    bool waiting_ = false;
};

}  // namespace game
