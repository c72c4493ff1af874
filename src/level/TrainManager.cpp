/*
 * Drives the player's train from the lever to the end of the level. Update copies the lever into
 * speedSlider, FixedUpdate turns that into wheel torque, and LateUpdate derives the shown speed
 * from the first wheel, which the next Update and the overspeed point then read. Trigger volumes
 * start hints, camera changes and the emergency brake. Arrival and crash both end by setting the
 * game-over flag in RunState, which cuts the torque and keeps a second ending from starting. A
 * display train leaves nearly every callback at once and only gets its fixed torque.
 */
#include "level/TrainManager.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/RunState.h"
#include "core/SaveData.h"
#include "core/SceneIds.h"
#include "level/LevelManager.h"
#include "level/Orbit.h"
#include "level/RunRecord.h"
#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace game {

engine::Ref<TrainManager> TrainManager::instance;

namespace {
const engine::ProcessReset kResetInstance([] { TrainManager::instance.Reset(); });
}  // namespace

namespace {

void SetLever(engine::Scrollbar* lever, float value) {
    if (lever != nullptr) lever->SetValue(value);
}

/// The first component of the active scene that offers `operation`, or null.
engine::Component* FindOperation(engine::Engine& engine, std::string_view operation) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (scene == nullptr) return nullptr;
    std::vector<engine::Component*> components;
    scene->CollectObjectsOfType(components);
    for (engine::Component* c : components) {
        const engine::OperationTable* ops = c->Operations();
        // Operations() may be null, so the table is tested before it is asked. Inactive or
        // disabled components are passed over, which lets a later active one with the same
        // operation be found.
        if (ops != nullptr && ops->Has(operation) && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

}  // namespace

TrainManager::~TrainManager() = default;

engine::Rigidbody* TrainManager::Body() const {
    if (engine::Rigidbody* body = body_.Get()) return body;
    // Runs on the first call and again whenever the kept reference is empty. The result can still
    // be null, so callers check it.
    body_ = GetGameObject().GetComponent<engine::Rigidbody>();
    return body_.Get();
}

void TrainManager::Start() {
    instance = this;
    RunState::SetGameOver(false);
    startPos = GetTransform().LocalPosition();
    // Starting from the same point keeps the first Update from counting the distance between the
    // origin and the start as driven.
    lastPos_ = startPos;
    driven = 0.0f;
    if (wheelBody.empty() || wheelBody.front() == nullptr) {
        engine::LogError("TrainManager on '" + Name() + "' has no driven wheel");
    }
}

void TrainManager::Update() {
    if (isDummyAI) return;
    const engine::Vec3 position = GetTransform().LocalPosition();
    dist = glm::length(position - startPos);
    // Adds this frame's step, whatever its direction: 10 out and 10 back along a straight track
    // leave dist at 0 but driven at 20.
    driven += glm::length(position - lastPos_);
    lastPos_ = position;
    TrainController* controls = TrainController::instance.Get();
    if (controls == nullptr) return;
    // The emergency brake holds until the train stands (the read-out of the last frame shows 0).
    if (controls->isEmergencyBraking && speed == 0) controls->isEmergencyBraking = false;
    speedSlider = controls->scrollbar != nullptr ? controls->scrollbar->Value() : 0.0f;
    // Drag is the lever's complement: full lever gives 0, a lever at 0.25 gives 0.75, and a
    // missing scrollbar counts as 0 and gives 1.
    if (engine::Rigidbody* body = Body()) body->SetDrag(1.0f - speedSlider);
    // The levers are zeroed after speedSlider was read, so torque keeps using the old value until
    // the next Update reads the lever again.
    if (controls->isBraking || controls->isEmergencyBraking) {
        SetLever(controls->scrollbar, 0.0f);
        SetLever(controls->Dashboard_Scrollbar, 0.0f);
    }
}

void TrainManager::FixedUpdate() { ApplyWheelTorque(); }

void TrainManager::ApplyWheelTorque() {
    float torque = kDisplayTorque;
    // The game-over test sits inside this branch, so display trains keep turning their wheels
    // after the level has ended.
    if (!isDummyAI) {
        if (RunState::IsGameOver()) return;
        // Half lever gives 0.5 × 20000 = 10000 forward, or 0.5 × −40000 = −20000 in reverse.
        torque = speedSlider * (isReverse ? kReverseTorque : kForwardTorque);
    }
    for (engine::Rigidbody* wheel : wheelBody) {
        if (wheel != nullptr) wheel->AddRelativeTorque(engine::Vec3(torque, 0.0f, 0.0f));
    }
}

void TrainManager::LateUpdate() {
    if (isDummyAI) return;
    UpdateSpeedReadout();
}

void TrainManager::UpdateSpeedReadout() {
    const engine::Rigidbody* first = wheelBody.empty() ? nullptr : wheelBody.front();
    if (first == nullptr) return;
    // A length has no sign, so reversing also shows a positive speed. Truncation comes before the
    // factor: 31.7 m/s becomes 31 and shows 155, while 0.9 m/s shows 0 and already lets Update
    // release the emergency brake.
    const float wheelSpeed = glm::length(first->Velocity());
    // Whole metres a second times the factor; a wild physics value reads as the limit, not as undefined.
    speed = engine::SaturatingToInt32(static_cast<double>(kSpeedFactor) * std::trunc(static_cast<double>(wheelSpeed)));
    const TrainController* controls = TrainController::instance.Get();
    if (controls != nullptr && controls->Speed_text != nullptr) {
        controls->Speed_text->SetText("Speed: " + std::to_string(speed));
    }
}

void TrainManager::ShowHint(const char* operation) {
    if (engine::Component* hints = FindOperation(GetEngine(), operation)) {
        // FindOperation only returns a component whose table exists and holds the operation, so
        // the table is used here without a null check.
        hints->Operations()->Invoke(*hints, operation, {});
    }
}

void TrainManager::OnTriggerEnter(engine::Collider& other) {
    if (isDummyAI) return;
    engine::GameObject& volume = other.GetGameObject();
    const std::string& name = volume.Name();
    TrainController* controls = TrainController::instance.Get();

    if (volume.CompareTag(Tags::kAIStart)) volume.SendMessage("ReleaseTrain");
    if (name == TriggerNames::kBrake) ShowHint("OnBrakeEnable");
    if (name == TriggerNames::kCam) ShowHint("OnCamEnable");
    if (name == TriggerNames::kStation) ShowHint("OnWarningEnable");
    if (name == TriggerNames::kTurn) ShowHint("OnTurnEnable");
    if (name == TriggerNames::kOverspeed && controls != nullptr) PassOverspeedPoint(*controls);
    if (name == TriggerNames::kCamEffect) {
        if (const LevelManager* level = LevelManager::instance.Get(); level != nullptr && level->CameraEffect != nullptr) {
            level->CameraEffect->SetActive(true);
        }
        // Only a count of 1 is changed, and it is written before CameraCheck is called. The
        // matching off volume hides the effect object but leaves camCount alone.
        if (controls != nullptr && controls->camCount == 1) {
            controls->camCount = 4;
            controls->CameraCheck();
        }
    }
    if (name == TriggerNames::kCamEffectOff) {
        if (const LevelManager* level = LevelManager::instance.Get(); level != nullptr && level->CameraEffect != nullptr) {
            level->CameraEffect->SetActive(false);
        }
    }
}

void TrainManager::PassOverspeedPoint(TrainController& controls) {
    // The shown speed moves in steps of 5, so 150 still passes and 155 is the first value to
    // trigger, which takes a wheel speed of at least 31 m/s.
    if (speed <= kOverspeedLimit) return;
    controls.isPanicBrakes = true;
    // Leaving here while the emergency brake is already on keeps the record at one count per
    // braking, even if another overspeed point is passed meanwhile.
    if (controls.isEmergencyBraking || RunState::IsGameOver()) return;
    controls.isEmergencyBraking = true;
    if (RunRecord* record = RunRecord::instance.Get()) ++record->emergencyBrakes;
}

void TrainManager::OnTriggerStay(engine::Collider& other) {
    if (isDummyAI || !other.GetGameObject().CompareTag(Tags::kEndStation)) return;
    const engine::Rigidbody* body = Body();
    const engine::Rigidbody* first = wheelBody.empty() ? nullptr : wheelBody.front();
    if (body == nullptr || first == nullptr) return;
    // This z velocity is signed, so movement towards negative z passes at any speed. The wheel
    // test uses the full length and bounds the speed in every direction.
    const bool bodyStopped = body->Velocity().z < kStopBodySpeedZ;
    const bool wheelStopped = glm::length(first->Velocity()) <= kStopWheelSpeed;
    if (bodyStopped && wheelStopped && !isHit && !RunState::IsGameOver()) CompleteAtEndStation();
}

void TrainManager::CompleteAtEndStation() {
    GameEnums::iCurrentLevel = GameEnums::iCurrentLevel + 1;
    // Past the last level the number wraps: with 10 levels, 10 becomes 11 and then 1. The number
    // is advanced before OnLevelComplete is called, so code run from there sees the next level.
    if (GameEnums::iCurrentLevel > GameEnums::iTotalLevels) GameEnums::iCurrentLevel = 1;
    {
        // The unlock and the level's reward are one commit.
        SaveData& save = SaveData::Of(GetEngine());
        // Lives until the closing brace, so OnLevelComplete has to stay inside this block for its
        // reward to join the unlock.
        const SaveData::Action completion(save);
        // The stored count is only ever raised: finishing level 2 again with 7 unlocked compares 7
        // with 3 and leaves it alone.
        if (save.Get(SaveKeys::UnloackedLevelsCount) < GameEnums::iCurrentLevel) {
            save.Set(SaveKeys::UnloackedLevelsCount, GameEnums::iCurrentLevel);
        }
        if (LevelManager* level = LevelManager::instance.Get()) level->OnLevelComplete();
    }
    RunState::SetGameOver(true);
    if (Orbit* camera = Orbit::instance.Get()) camera->rot_offset = engine::Vec3(0.0f);
}

void TrainManager::OnCollisionEnter(const engine::Collision& collision) {
    if (isDummyAI || collision.gameObject == nullptr || !collision.gameObject->CompareTag(Tags::kObstacle)) return;
    if (RunState::IsGameOver()) return;
    FailOnObstacle(*collision.gameObject);
}

void TrainManager::FailOnObstacle(const engine::GameObject& obstacle) { Crash(LevelManager::FailReasonFor(obstacle)); }

void TrainManager::OnDerailed() {
    if (isDummyAI || isHit || RunState::IsGameOver()) return;
    Crash(LevelManager::kDerailedReason);
}

void TrainManager::OnThrownFromCurve(const engine::Vec3& outward) {
    if (isDummyAI || isHit || RunState::IsGameOver()) return;
    Crash(LevelManager::kCurveReason);
    // A push high on each body's side: enough to roll a car over its outer rail.
    for (engine::Rigidbody* body : _constraints) {
        if (body == nullptr) continue;
        // Scaling by mass gives light and heavy cars the same push: with a unit-length outward,
        // 500 kg gets 1500 N·s and 2000 kg gets 6000 N·s, each a change of 3 m/s. Applied above
        // the body's position, it tips the car as well as moving it.
        body->AddForceAtPosition(outward * (kThrowSpeed * body->Mass()), body->Position() + engine::Vec3(0.0f, kThrowHeight, 0.0f),
                                 engine::ForceMode::Impulse);
    }
}

void TrainManager::Crash(const std::string& reason) {
    if (LevelManager* level = LevelManager::instance.Get()) {
        // Stored before OnLevelFail is called, so the reason is already in place when the failure
        // is handled.
        level->failReason = reason;
        level->OnLevelFail();
    }
    // Set even without a LevelManager, so the train still counts as crashed and its torque stops.
    isHit = true;
    RunState::SetGameOver(true);
    if (Orbit* camera = Orbit::instance.Get()) camera->isrotateCam = true;
    for (engine::Rigidbody* body : _constraints) {
        if (body != nullptr) body->SetDrag(kCrashDrag);
    }
}

void TrainManager::BlastEffect(engine::Vec3 position) {
    if (_blastEffect.empty()) {
        engine::LogWarning("TrainManager: no explosion template to copy");
        return;
    }
    GetEngine().GetResources().Instantiate(_blastEffect, position, engine::QuatIdentity(), &GetGameObject());
}

const engine::OperationTable* TrainManager::Operations() const {
    // Built once on the first call and shared by every train; being static, it stays valid after
    // the pointer is returned.
    static const engine::OperationTable table = std::move(engine::OperationTable::For<TrainManager>().Add("BlastEffect", &TrainManager::BlastEffect)).Build();
    return &table;
}

}  // namespace game
