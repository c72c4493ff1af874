#pragma once
// One car of a toy train. Each frame it moves itself along the line from its
// "Backdir" marker to its "Frontdir" marker by Speed × the smoothed frame time ×
// 50 (units per second at time scale 1: 50 × Speed), unless it is halted
// (TrainStart false) or the board has crashed (Traincrash). On every physics
// step inside a "Signal" volume the engine halts its whole train while that
// signal is red; any car inside a green signal's volume (and any car other than
// the engine inside a red one) runs. On entering a volume: a red signal makes
// the engine brake with its sound; another train's body ("TrainBody") crashes
// the engine; the last car crossing "Finish" counts the train in and removes it.
// A contact with an "Obstacle" crashes any car.
//
// The crash stops every car of every train (Traincrash) and is handled once per
// board (isGameOver): one explosion for 0.8 s and the level's fail. Both flags
// are cleared when a level starts (its controller's creation), not by new
// trains: a crashed board stays still. A car asks the screen never to sleep.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class AddForce : public engine::Component {
public:
    /// Speed factor of a car unless the scene data sets another.
    static constexpr float kDefaultSpeed = 0.043f;
    /// Units per second per unit of Speed at time scale 1.
    static constexpr float kMotionFactor = 50.0f;
    /// Game seconds the crash's explosion is shown.
    static constexpr double kExplosionSeconds = 0.8;

    /// True from the first crash on; while true no car moves.
    static bool Traincrash;
    /// True once a crash has been handled; later crashes are silent.
    static bool isGameOver;

    /// The car moves while this is true.
    bool TrainStart = true;
    /// Speed factor (0 after this car's crash).
    float Speed = kDefaultSpeed;
    /// This car is its train's engine (scene data).
    bool isEngine = false;
    /// This car is its train's last car (scene data).
    bool isLastBogi = false;

    /// Crash of this car at the world point `position` (the object it hit).
    void CheckTraincrash(const engine::Vec3& position);

    /// The current unit direction of motion (from the back marker to the front marker).
    const engine::Vec3& Direction() const { return dir; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    /// Sets TrainStart of this car and of the cars its DetectChild lists.
    void SetTrainStart(bool start, bool ownFirst);
    void ReachFinish();

    engine::Ref<engine::GameObject> fr;
    engine::Ref<engine::GameObject> bk;
    engine::Vec3 dir{0.0f, 0.0f, 1.0f};
    bool hasBlast_ = false;
};

}  // namespace game
