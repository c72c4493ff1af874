/*
 * Moves one toy-train car and turns its physics contacts into signal stops, arrivals and crashes.
 * Awake finds the two marker children that Update derives the direction from. Trigger and
 * collision callbacks then change TrainStart, report an arrival to the level and the save, or go
 * to CheckTraincrash. The two static flags are shared by every car, so one car's crash halts them
 * all in their next Update.
 */
#include "minigame/AddForce.h"

#include "core/SaveData.h"
#include "core/SceneIds.h"
#include "minigame/DetectChild.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SoundManagerPaperTrain.h"
#include "minigame/TimedDestroy.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace game {

bool AddForce::Traincrash = false;
bool AddForce::isGameOver = false;

namespace {

constexpr int kTrainsForAchievement = 200;
constexpr int kTrainsBonus = 250;

// Looks at immediate children only, not deeper ones. Null when none has the name; Update then
// leaves the car where it is.
engine::GameObject* DirectChild(engine::GameObject& g, std::string_view name) {
    for (engine::Transform* c : g.GetTransform().Children()) {
        if (c->GetGameObject().Name() == name) return &c->GetGameObject();
    }
    return nullptr;
}

const SignalManagerPaperTrain* SignalOf(const engine::Collider& volume) {
    const engine::GameObject& g = volume.GetGameObject();
    return g.Name() == TriggerNames::kSignal ? g.GetComponent<SignalManagerPaperTrain>() : nullptr;
}

}  // namespace

void AddForce::Awake() {
    // The crash flags belong to the board: a new level clears them, a new train does not.
    TrainStart = true;
    // Looked up once here, so that a crash on a board without the explosion template skips the
    // effect.
    hasBlast_ = GetEngine().GetResources().HasTemplate(ObjectNames::kExplosion);
    fr = DirectChild(GetGameObject(), ObjectNames::kFrontdir);
    bk = DirectChild(GetGameObject(), ObjectNames::kBackdir);
    if (engine::Screen* screen = GetEngine().GetServices().Get<engine::Screen>()) {
        screen->sleepTimeout = engine::Screen::kNeverSleep;
    }
}

void AddForce::Update() {
    // A halted car returns before `dir` is recomputed, so Direction() keeps the last heading it
    // moved in.
    if (!TrainStart || Traincrash) return;
    engine::GameObject* front = fr.Get();
    engine::GameObject* back = bk.Get();
    if (front == nullptr || back == nullptr) return;
    const engine::Vec3 along = front->GetTransform().Position() - back->GetTransform().Position();
    const float length = glm::length(along);
    // Markers at the same point give no direction; returning here avoids a division by zero.
    if (length <= 0.0f) return;
    dir = along / length;
    const float dt = static_cast<float>(GetEngine().Clock().SmoothDeltaTime());
    engine::Transform& t = GetTransform();
    // At the default Speed of 0.043 a car makes 0.043 × 50 = 2.15 units per second, so a smoothed
    // frame of 0.02 s moves it 0.043 units.
    t.SetPosition(t.Position() + dir * Speed * dt * kMotionFactor);
}

// `ownFirst` only chooses whether this car's flag is set before or after those of the listed cars.
// Empty references and cars without an AddForce are skipped.
void AddForce::SetTrainStart(bool start, bool ownFirst) {
    if (ownFirst) TrainStart = start;
    if (const auto* cars = GetGameObject().GetComponent<DetectChild>()) {
        for (const auto& ref : cars->child) {
            engine::GameObject* car = ref.Get();
            if (car == nullptr) continue;
            if (auto* force = car->GetComponent<AddForce>()) force->TrainStart = start;
        }
    }
    if (!ownFirst) TrainStart = start;
}

// Runs again on each physics step inside the volume, so a signal that turns green releases the
// waiting train without a new enter event. The else branch also takes the other cars at a red
// signal: a train whose engine has already left the volume runs on.
void AddForce::OnTriggerStay(engine::Collider& other) {
    const SignalManagerPaperTrain* signal = SignalOf(other);
    if (signal == nullptr) return;
    if (signal->SignalOff && isEngine) {
        SetTrainStart(false, false);  // the cars first, then the engine
    } else {
        SetTrainStart(true, true);  // this car first, then the cars it lists
    }
}

void AddForce::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& volume = other.GetGameObject();
    // The horn belongs to the entry and not to OnTriggerStay, which would start it again on every
    // step of the wait.
    if (const SignalManagerPaperTrain* signal = SignalOf(other); signal != nullptr && signal->SignalOff && isEngine) {
        if (auto* sound = GetGameObject().GetComponent<SoundManagerPaperTrain>()) sound->BrakeHorn();
    }
    if (volume.CompareTag(Tags::kTrainBody) && isEngine) CheckTraincrash(volume.GetTransform().Position());
    // Only the last car reports the arrival, so a train of several cars is counted once and is
    // removed when its tail is in.
    if (volume.Name() == TriggerNames::kFinish && isLastBogi) ReachFinish();
}

void AddForce::ReachFinish() {
    LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    // Nothing is counted on a board that has failed or is complete.
    if (level != nullptr && level->IsOver()) return;
    // The arrival's count and bonus, and the completion it may bring, are one commit.
    SaveData& save = SaveData::Of(GetEngine());
    // Held until the function returns, so that CheckForLC below still runs inside the same save
    // action.
    const SaveData::Action arrival(save);
    save.SetFirst(SaveKeys::Total_Train_Passed);
    save.Add(SaveKeys::Total_Train_Passed, 1);
    // The total already includes this arrival, so a count that began at 0 pays at the 201st train.
    // The ACHV_10 flag keeps the 250 bonus from being paid again.
    if (save.Get(SaveKeys::ACHV_10) != 1 && save.Get(SaveKeys::Total_Train_Passed) > kTrainsForAchievement) {
        save.Set(SaveKeys::ACHV_10, 1);
        save.Add(SaveKeys::TotalScore, kTrainsBonus);
    }
    // Raised before CheckForLC, which would otherwise judge the level without this train.
    if (level != nullptr) ++level->Train_reached_count;
    // The parent object holds the whole train, so its other cars go with it.
    if (engine::GameObject* train = GetGameObject().Parent()) engine::Destroy(train);
    if (level != nullptr) level->CheckForLC();
}

void AddForce::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr && collision.gameObject->CompareTag(Tags::kObstacle)) {
        CheckTraincrash(collision.gameObject->GetTransform().Position());
    }
}

void AddForce::CheckTraincrash(const engine::Vec3& position) {
    // These two lines come before the isGameOver test: a later crash still zeroes its own car's
    // Speed, but logs nothing, fails nothing and shows no second explosion. When two engines run
    // into each other, both get here and the first one does the reporting.
    Speed = 0.0f;
    Traincrash = true;
    if (isGameOver) return;
    const engine::Vec3 at = GetTransform().Position();
    engine::LogInfo("mini-game: " + GetGameObject().Name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z) +
                    " crashed into an object at " + std::to_string(position.x) + ", " + std::to_string(position.z) +
                    " after " + std::to_string(GetEngine().Clock().Time()) + " s of game time");
    if (LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get()) level->CheckForLF();
    if (hasBlast_) {
        if (engine::GameObject* blast = GetEngine().GetResources().Instantiate(ObjectNames::kExplosion, position,
                                                                                 engine::QuatIdentity())) {
            blast->AddComponent<TimedDestroy>(kExplosionSeconds);
        }
    }
    isGameOver = true;
}

}  // namespace game
