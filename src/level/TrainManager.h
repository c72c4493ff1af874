#pragma once
// The player's train: turns the throttle lever into a torque on every driven
// wheel and a drag on the locomotive body, computes the speed and distance shown
// to the player, and reacts to the track's trigger volumes (hints, other trains'
// start points, the overspeed point, camera effects, the end station) and to
// obstacles.
//
// Sits on the locomotive's body (the object with its Rigidbody). Every
// locomotive of the level carries one; only the activated one runs and
// publishes itself as `instance`. A display train (`isDummyAI`) only spins its
// wheels.
//
// Torque is added once per fixed physics step (FixedUpdate), so the train pulls
// the same whatever the frame rate: lever × 20000 N·m per driven wheel in
// forward gear, lever × −40000 N·m in reverse, as a continuous torque about the
// wheel's own x axis.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class TrainController;
class WaypointWalker;

class TrainManager : public engine::Component {
public:
    /// Torque per driven wheel at full lever, N·m, forward and reverse.
    static constexpr float kForwardTorque = 20000.0f;
    static constexpr float kReverseTorque = -40000.0f;
    /// Torque per wheel of a display train, N·m.
    static constexpr float kDisplayTorque = 200.0f;
    /// The shown speed is this many times the first wheel's speed (m/s, truncated).
    static constexpr std::int32_t kSpeedFactor = 5;
    /// Shown speed above which the overspeed point sets the panic brakes.
    static constexpr std::int32_t kOverspeedLimit = 150;
    /// End station: the body's world-z velocity must be below this, and the
    /// first wheel's speed at most kStopWheelSpeed (m/s).
    static constexpr float kStopBodySpeedZ = 0.35f;
    static constexpr float kStopWheelSpeed = 1.0f;
    /// Drag given to every body of `_constraints` after a crash.
    static constexpr float kCrashDrag = 10.0f;
    /// A car thrown from a curve (OnThrownFromCurve): the sideways speed of its push,
    /// m/s, and how high over its centre it is pushed, metres.
    static constexpr float kThrowSpeed = 3.0f;
    static constexpr float kThrowHeight = 2.0f;

    /// The running player's train; empty until one has started.
    static engine::Ref<TrainManager> instance;

    // ---- scene data ----
    /// The driven wheels (at least one); the first also gives the speed.
    std::vector<engine::Rigidbody*> wheelBody;
    /// Headlight object, switched by the headlight control.
    engine::GameObject* Light = nullptr;
    /// Rear-view camera object, active while in reverse.
    engine::GameObject* RevCam = nullptr;
    /// The train drives itself (display train) and ignores the controls.
    bool isDummyAI = false;
    /// Door animations ("open", "close").
    engine::Animator* _anim = nullptr;
    /// The passengers that leave the train when the doors open.
    std::vector<WaypointWalker*> _walkers;
    /// Bodies slowed down hard after a crash (the coaches).
    std::vector<engine::Rigidbody*> _constraints;
    /// Name of the explosion template that BlastEffect copies (a registered template).
    std::string _blastEffect;

    // ---- state ----
    /// Throttle value (0–1) last read from TrainController::scrollbar.
    float speedSlider = 0.0f;
    /// Straight-line distance (world units) from the start position to the train's position now.
    float dist = 0.0f;
    /// The train's local position when the level started.
    engine::Vec3 startPos{0.0f};
    /// Metres the train has driven since the level started: the length of the
    /// way its body went, frame by frame, forward and back alike.
    float driven = 0.0f;
    /// Reverse gear, set by the gear toggles.
    bool isReverse = false;
    /// Speed shown to the player: 5 × the first wheel's speed truncated, so a multiple of 5.
    std::int32_t speed = 0;

    ~TrainManager() override;

    /// Creates a copy of `_blastEffect` at `position` (world) as a child of the train.
    void BlastEffect(engine::Vec3 position);

    /// The train has crashed: hit an obstacle or left the rails.
    bool IsHit() const { return isHit; }

    /// The train has left the rails (DerailWatch): unless the level is over already,
    /// it fails as after an obstacle, with the derailment's reason on the failed pop-up.
    void OnDerailed();
    /// The train took a curve far over the limit that guards it: the level fails for
    /// that and every car is thrown over towards `outward` (across the line, away
    /// from the curve's centre), unless the level is over already.
    void OnThrownFromCurve(const engine::Vec3& outward);

    /// BlastEffect(3-vector).
    const engine::OperationTable* Operations() const override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The locomotive's own body (the Rigidbody on this object), kept once found.
    engine::Rigidbody* Body() const;

private:
    void ApplyWheelTorque();
    void UpdateSpeedReadout();
    void CompleteAtEndStation();
    void FailOnObstacle(const engine::GameObject& obstacle);
    /// Fails the level for `reason` (the failed pop-up's line) and lets the crash play out.
    void Crash(const std::string& reason);
    /// Calls a hint operation on the level's hint layer, when the level has one.
    void ShowHint(const char* operation);
    /// The overspeed point: above the limit it sets the panic brakes and applies the emergency brake.
    void PassOverspeedPoint(TrainController& controls);

    engine::Vec3 lastPos_{0.0f};

    bool isHit = false;
    mutable engine::Ref<engine::Rigidbody> body_;  ///< Body(), looked up again when lost
};

}  // namespace game
