/*
 * Runs a level's countdown, picks the engine sound from the train's speed, and fills in the
 * complete and failed cards. Update drives the clock and the sound each frame; when time runs out,
 * the clock marks the game as over and calls OnLevelFail itself. Both endings show their card,
 * schedule an ad and stop the train sound. The train, its controls and the sound manager are found
 * through their shared instances, and work that needs a missing one is skipped.
 */
#include "level/LevelManager.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/AdsGateway.h"
#include "core/RunState.h"
#include "core/Wallet.h"
#include "level/AITrainMovement.h"
#include "level/CollisionItemCar.h"
#include "level/LevelResult.h"
#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace game {

// Set in Start, so it is empty until a manager has started.
engine::Ref<LevelManager> LevelManager::instance;

namespace {
const engine::ProcessReset kResetInstance([] { LevelManager::instance.Reset(); });
}  // namespace

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

std::string TwoDigits(std::int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(value));
    return buffer;
}

SoundManager* Sound() { return SoundManager::instance.Get(); }

}  // namespace

LevelManager::~LevelManager() = default;

// Whole seconds, rounded down. Start and now are both rounded, so a run begun at 12.9 counts its
// first second at 13.0.
std::int32_t LevelManager::GameClockSeconds() const {
    return static_cast<std::int32_t>(std::floor(GetEngine().Clock().Time()));
}

void LevelManager::Start() {
    instance = this;
    temp_time = LevelTime;
    start_time = GameClockSeconds();
    isIdle = true;
    AdsGateway::prepareFullScreenAd();
}

void LevelManager::Update() {
    RunClock();
    ChooseEngineSound();
}

// Tests the time left by the previous frame before working out the new one, so a countdown that
// reaches 0 shows 00:00 for a frame before the level fails. Once the game is over the time left is
// frozen.
void LevelManager::RunClock() {
    if (temp_time <= 0) {
        if (!RunState::IsGameOver()) {
            // Set before OnLevelFail so that the next frames, which still find no time left, do
            // not fail the level again.
            RunState::SetGameOver(true);
            failReason = kTimeUpReason;
            OnLevelFail();
        }
        return;
    }
    if (!RunState::IsGameOver()) {
        // With a LevelTime of 150, a start at 12 and the clock at 77, 85 seconds are left, shown
        // as 01:25.
        temp_time = LevelTime + start_time - GameClockSeconds();
        min = temp_time / 60;
        sec = temp_time % 60;
    }
    ShowTime();
}

void LevelManager::ShowTime() {
    const TrainController* controls = TrainController::instance.Get();
    if (controls == nullptr) return;
    engine::Text* text = controls->Time_text;
    // The same minutes and seconds on the same read-out that still shows them: nothing to write.
    if (text == shown_.text && min == shown_.min && sec == shown_.sec &&
        (text == nullptr || text->GetText() == shown_.words)) {
        return;
    }
    // Keeping the words as well as the numbers means a read-out that other code has overwritten is
    // written again on the next call.
    shown_ = {text, min, sec, "Time " + TwoDigits(min) + ":" + TwoDigits(sec)};
    SetText(text, shown_.words);
}

// Each flag says that its sound may be started. Starting one clears its own flag and sets the
// other two, so a sound is asked for once on entering its speed band and not every frame. The
// bands are 0 or less, up to and including kFastSpeed, and above it. Without a train the speed
// counts as 0.
void LevelManager::ChooseEngineSound() {
    const TrainManager* train = TrainManager::instance.Get();
    const std::int32_t speed = train != nullptr ? train->speed : 0;
    SoundManager* sound = Sound();
    if (speed > kFastSpeed && isFast) {
        // The flags change even when there is no sound manager, so one that appears later is first
        // called at the next change of band.
        if (sound != nullptr) sound->TrainFastSound();
        isFast = false;
        isSlow = true;
        isIdle = true;
    }
    if (speed <= 0 && isIdle) {
        if (sound != nullptr) sound->playTrainidle();
        isIdle = false;
        isFast = true;
        isSlow = true;
    }
    if (speed > 0 && speed <= kFastSpeed && isSlow) {
        if (sound != nullptr) sound->TrainSlowSound();
        isSlow = false;
        isFast = true;
        isIdle = true;
    }
}

// Distance driven in kilometres with two decimals; without a train it reads 0.00 km.
std::string LevelManager::DistanceText() {
    const TrainManager* train = TrainManager::instance.Get();
    const float driven = train != nullptr ? train->driven : 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(driven / kUnitsPerKm));
    return std::string(buffer) + " km";
}

// Pays the reward on each call, so a run should reach it once. Payment comes first because the
// total on the card is the balance it returns.
void LevelManager::OnLevelComplete() {
    const std::int32_t balance = Wallet::PayCoins(kLevelReward);
    const TrainController* controls = TrainController::instance.Get();
    if (controls != nullptr) SetActive(controls->LC_PopUp, true);
    // Delayed so that the card is seen before an ad covers it.
    Invoke("ShowAds", kAdDelay, [this] { ShowAds(); });
    if (controls != nullptr) {
        SetText(controls->LC_Distance, DistanceText());
        SetText(controls->LC_Score, std::to_string(kLevelReward));
        SetText(controls->LC_TotalScore, std::to_string(balance));
    }
    if (LevelResult* run = result.Get()) run->OnLevelComplete();
    if (SoundManager* sound = Sound()) sound->TrainSoundStop();
}

// Pays nothing and shows the balance as it stands. A caller with a particular reason must set
// failReason first; an empty one is shown as the obstacle reason.
void LevelManager::OnLevelFail() {
    const TrainController* controls = TrainController::instance.Get();
    if (controls != nullptr) SetActive(controls->LF_PopUp, true);
    Invoke("ShowAds", kAdDelay, [this] { ShowAds(); });
    if (controls != nullptr) {
        SetText(controls->LF_Distance, DistanceText());
        SetText(controls->LF_Score, "0");
        SetText(controls->LF_TotalScore, std::to_string(Wallet::Coins()));
        SetText(controls->LF_Reason, failReason.empty() ? kObstacleReason : failReason);
    }
    if (SoundManager* sound = Sound()) sound->TrainSoundStop();
}

// Climbs from the object that was hit to the root, since the telling component or name may sit on
// a parent. The nearest object that matches decides; on a single object a crossing train goes
// before a car, and a car before the name.
std::string LevelManager::FailReasonFor(const engine::GameObject& obstacle) {
    for (const engine::Transform* t = &obstacle.GetTransform(); t != nullptr; t = t->Parent()) {
        const engine::GameObject& g = t->GetGameObject();
        if (g.GetComponent<AITrainMovement>() != nullptr) return kCrossingTrainReason;
        if (g.GetComponent<CollisionItemCar>() != nullptr) return kCarReason;
        if (g.Name().find("BufferStop") != std::string::npos) return kBufferStopReason;
    }
    return kObstacleReason;
}

// Start asks for the ad in advance; if none is ready by now, this run's is skipped instead of
// waited for.
void LevelManager::ShowAds() {
    if (AdsGateway::fullScreenAdReady()) AdsGateway::showFullScreenAd();
}

const engine::OperationTable* LevelManager::Operations() const {
    static const engine::OperationTable table = std::move(engine::OperationTable::For<LevelManager>()
                                                    .Add("OnLevelComplete", &LevelManager::OnLevelComplete)
                                                    .Add("OnLevelFail", &LevelManager::OnLevelFail)
                                                    .Add("ShowAds", &LevelManager::ShowAds)).Build();
    return &table;
}

}  // namespace game
