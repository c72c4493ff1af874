/*
 * Runs the level's display: Update refreshes the clock and the trains count each frame and turns
 * the back key into PauseGame or ResumeGame. The play clock is built on unscaled real time, since
 * pause and boost change the game's time scale and would distort it; paused seconds are subtracted
 * instead. Running gates the clock, the back key and the start of a boost, so none of them acts
 * after completion or a crash.
 */
#include "minigame/InGameManager.h"

#include <cmath>
#include <cstdio>

#include "minigame/AddForce.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace game {

engine::Ref<InGameManager> InGameManager::instance;
bool InGameManager::isGamePaused = false;

namespace {

constexpr const char* kBoostUsed = "BOOST_USED";
constexpr const char* kAchvBoost = "ACHV_3";
constexpr const char* kTotalScore = "TotalScore";
constexpr int kBoostPresses = 50;
constexpr int kBoostBonus = 135;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace

std::string InGameManager::ClockText(float seconds) {
    // Zero, negative and NaN times read 00:00. Minutes wrap at the hour: 3725 s is 62 min 5 s and
    // shows 02:05.
    const int whole = seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", (whole / 60) % 60, whole % 60);
    return buffer;
}

float InGameManager::RealTime() const { return static_cast<float>(GetEngine().Clock().UnscaledTime()); }

int InGameManager::CurrentLevel() const {
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    return level != nullptr ? level->current_level : 0;
}

bool InGameManager::Running() const { return !isLevelComplete && !AddForce::Traincrash; }

void InGameManager::Awake() {
    instance = this;
    Starttime = RealTime();
    Invoke("DisplayLevelNumber", kLevelNumberDelay, [this] { DisplayLevelNumber(); });
}

void InGameManager::DisplayLevelNumber() { SetText(LevelCounterTxt, "Level - " + std::to_string(CurrentLevel())); }

void InGameManager::Update() {
    if (Running()) {
        if (isGamePaused) {
            // While paused only the pause total grows, and timecount keeps its last value.
            PauseTimeCount = RealTime() - PauseedTime;
        } else {
            // Started at 100 with 5 s spent paused, a real time of 130 gives 25 s of play.
            timecount = RealTime() - Starttime - PauseTimeCount;
        }
    }
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (input != nullptr && input->BackPressed() && Running()) {
        if (isGamePaused) {
            ResumeGame();
        } else {
            PauseGame();
        }
    }
    SetText(TimerTxt, ClockText(timecount));
    if (const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get()) {
        SetText(TrainsTxt, std::to_string(level->Train_reached_count) + "/" + std::to_string(level->total_train));
    }
}

std::vector<engine::GameObject*> InGameManager::HintPictures(int level) const {
    std::vector<engine::Ref<engine::GameObject>> refs;
    if (level == 1) refs = {Help1, Help2, HelpArrow, Help4, HelpArrow1};
    if (level == 3) refs = {Help3, HelpArrow};
    std::vector<engine::GameObject*> out;
    for (const auto& r : refs) {
        // Unassigned pictures are left out, so callers may use each pointer unchecked.
        if (r.Get() != nullptr) out.push_back(r.Get());
    }
    return out;
}

void InGameManager::ShowHints(int level, bool show) const {
    for (engine::GameObject* picture : HintPictures(level)) picture->SetActive(show);
}

void InGameManager::PauseGame() {
    if (engine::GameObject* panel = Pause.Get()) panel->SetActive(true);
    // Moving the mark back by the earlier pauses lets Update's single subtraction yield the
    // running total: a pause from 10 to 15 and another at 30 put the mark at 25, and at 32 the
    // total is 7, that is 5 + 2.
    PauseedTime = RealTime() - PauseTimeCount;
    ShowHints(CurrentLevel(), false);
    GetEngine().Clock().SetTimeScale(0.0);
    isGamePaused = true;
}

void InGameManager::ResumeGame() {
    // Returns to normal speed rather than to the scale before the pause, so a boost does not
    // resume.
    GetEngine().Clock().SetTimeScale(1.0);
    isGamePaused = false;
    if (engine::GameObject* panel = Pause.Get()) panel->SetActive(false);
    ShowHints(CurrentLevel(), true);
}

void InGameManager::OnButtonClick(const std::string& BtnName) {
    if (BtnName == "Pause") {
        PauseGame();
    } else if (BtnName == "BoostPressed") {
        if (auto* store = GetEngine().GetServices().Get<engine::KeyValueStore>()) {
            store->AddInt(kBoostUsed, 1);
            // Pays once, when the count passes 50. Presses after the level's end still count,
            // though only a running board speeds up.
            if (store->GetInt(kAchvBoost) != 1 && store->GetInt(kBoostUsed) > kBoostPresses) {
                store->SetInt(kAchvBoost, 1);
                store->AddInt(kTotalScore, kBoostBonus);
            }
        }
        if (Running()) GetEngine().Clock().SetTimeScale(kBoostScale);
    } else if (BtnName == "BoostReleased") {
        GetEngine().Clock().SetTimeScale(1.0);
    }
}

}  // namespace game
