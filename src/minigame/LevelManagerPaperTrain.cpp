#include "minigame/LevelManagerPaperTrain.h"

#include <string>
#include <utility>

#include "core/AdsGateway.h"
#include "core/SaveData.h"
#include "minigame/AddForce.h"
#include "minigame/InGameManager.h"
#include "minigame/MiniGameState.h"
#include "minigame/SoundManagerPaperTrain.h"
#include "minigame/SwitchCollision.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"

namespace game {

engine::Ref<LevelManagerPaperTrain> LevelManagerPaperTrain::instance;
int LevelManagerPaperTrain::crashCount = 0;

namespace {

// Every process-wide value of the mini-game, for runs of the game in one process.
const engine::ProcessReset kResetMiniGame(&ResetMiniGameState);

constexpr int kFifthCrashBonus = 125;
constexpr int kCountedLevelBonus = 200;
constexpr int kCountedLevelCrashes = 10;

}  // namespace

void LevelManagerPaperTrain::Awake() {
    instance = this;
    // A level left while a train stood on a switch must not lock this level's switches.
    SwitchCollision::inStay = false;
    // The board of a new level runs, whatever happened on the last one.
    AddForce::Traincrash = false;
    AddForce::isGameOver = false;
    AdsGateway::prepareFullScreenAd();
}

void LevelManagerPaperTrain::CheckForMiniGameCount() {
    SaveData::Of(GetEngine()).Add(SaveKeys::minigameCount, 1);
}

void LevelManagerPaperTrain::HideHints() {
    if (InGameManager* hud = InGameManager::instance.Get()) hud->ShowHints(current_level, false);
}

void LevelManagerPaperTrain::CheckForLC() {
    // A level that has failed (or is complete already) counts and pays nothing more.
    if (_isminigameover || Train_reached_count < total_train) return;
    // The completion and the result panel's stars, score and coins are one commit.
    SaveData& save = SaveData::Of(GetEngine());
    const SaveData::Action completion(save);
    save.SetFirst(SaveKeys::RATE_ME);
    CheckForMiniGameCount();
    engine::Analytics::Of(GetEngine()).CustomEvent("2dlevel" + std::to_string(current_level), current_level);
    Invoke("ShowAd", kCompleteAdDelay, [this] { ShowAd(); });
    if (InGameManager* hud = InGameManager::instance.Get()) {
        hud->isLevelComplete = true;
        if (engine::GameObject* panel = hud->LevelComplete.Get()) panel->SetActive(true);
    }
    if (auto* sound = GetGameObject().GetComponent<SoundManagerPaperTrain>()) sound->LevelCompleteSound();
    HideHints();
    _isminigameover = true;
    InGameManager::UpdateTimeScale(GetEngine());
}

void LevelManagerPaperTrain::CheckForLF() {
    if (_isminigameover) return;
    CheckForMiniGameCount();
    HideHints();
    // The game delay runs at normal speed from here (a hint's slow motion ends),
    // so the fail panel comes 3 s of real time later unless the game is paused.
    Invoke("Delay", kFailPanelDelay, [this] { Delay(); });
    _isminigameover = true;
    InGameManager::UpdateTimeScale(GetEngine());
}

void LevelManagerPaperTrain::Delay() {
    Invoke("ShowAd", kFailAdDelay, [this] { ShowAd(); });
    ++crashCount;
    // A failure's counters, flags and bonuses, and the fail panel's score, are one commit.
    SaveData& save = SaveData::Of(GetEngine());
    const SaveData::Action failure(save);
    if (save.Get(SaveKeys::ACHV_2) != 1 && crashCount == 5) {
        save.Set(SaveKeys::ACHV_2, 1);
        save.Add(SaveKeys::TotalScore, kFifthCrashBonus);
    }
    if (current_level == kCountedLevel) {
        save.SetFirst(SaveKeys::CRASH_LEVEL20);
        save.Add(SaveKeys::CRASH_LEVEL20, 1);
    }
    if (save.Get(SaveKeys::ACHV_8) != 1 && current_level == kCountedLevel &&
        save.Get(SaveKeys::CRASH_LEVEL20) == kCountedLevelCrashes) {
        save.Set(SaveKeys::ACHV_8, 1);
        save.Add(SaveKeys::TotalScore, kCountedLevelBonus);
    }
    if (auto* sound = GetGameObject().GetComponent<SoundManagerPaperTrain>()) sound->LevelFailSound();
    if (InGameManager* hud = InGameManager::instance.Get()) {
        if (engine::GameObject* panel = hud->LevelFail.Get()) panel->SetActive(true);
    }
}

void LevelManagerPaperTrain::ShowAd() {
    if (AdsGateway::fullScreenAdReady()) AdsGateway::showFullScreenAd();
}

void LevelManagerPaperTrain::ChangeSpeed() {
    engine::FrameClock& clock = GetEngine().Clock();
    // Works from the present value: 1 becomes 2, and a second call makes it 4.
    clock.SetTimeScale(clock.TimeScale() * 2.0);
}

const engine::OperationTable* LevelManagerPaperTrain::Operations() const {
    // Built on the first call and shared by all controllers, so the returned pointer stays valid
    // for later calls.
    static const engine::OperationTable table =
        std::move(engine::OperationTable::For<LevelManagerPaperTrain>()
                      .Add("CheckForLC", &LevelManagerPaperTrain::CheckForLC)
                      .Add("CheckForLF", &LevelManagerPaperTrain::CheckForLF)
                      .Add("ShowAd", &LevelManagerPaperTrain::ShowAd)
                      .Add("Delay", &LevelManagerPaperTrain::Delay)
                      .Add("ChangeSpeed", &LevelManagerPaperTrain::ChangeSpeed))
            .Build();
    return &table;
}

}  // namespace game
