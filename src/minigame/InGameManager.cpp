/*
 * Keeps the play clock, the pause card and the back key of a toy-train level, and turns the
 * board's state into the engine's time scale. While the level runs, Update books real time either
 * to timecount or to PauseTimeCount, so a pause or a waiting hint never reaches the timer. Events
 * that change the pause or the boost set their flag first and then call ApplyTimeScale, which
 * works the scale out afresh from the flags. The pause flag is static and outlives a scene, so it
 * is cleared on entering and on leaving a level.
 */
#include "minigame/InGameManager.h"

#include <cmath>
#include <cstdio>

#include "core/SaveData.h"
#include "minigame/AddForce.h"
#include "minigame/LevelCompleteScript.h"
#include "minigame/LevelFailScript.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "minigame/MiniTutorial.h"
#include "minigame/SignalHelpManager.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace game {

engine::Ref<InGameManager> InGameManager::instance;
bool InGameManager::isGamePaused = false;

namespace {

constexpr int kBoostPresses = 50;
constexpr int kBoostBonus = 135;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

bool Shown(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->ActiveInHierarchy();
}

}  // namespace

// Whole seconds are cut, not rounded, and the minutes wrap at 60: 3725.9 gives 3725, 62 minutes
// and 5 seconds, shown as "02:05". Zero and negative input give "00:00".
std::string InGameManager::ClockText(float seconds) {
    const int whole = seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", (whole / 60) % 60, whole % 60);
    return buffer;
}

void InGameManager::LeaveLevel(engine::Engine& engine, const std::string& sceneName) {
    isGamePaused = false;
    engine.Clock().SetTimeScale(1.0);
    engine.Scenes().LoadScene(sceneName);
}

// Unscaled time, so the play clock runs at the same rate under BOOST and still moves at time scale
// 0, where the paused time has to be measured.
float InGameManager::RealTime() const { return static_cast<float>(GetEngine().Clock().UnscaledTime()); }

// 0 without a level controller, a number that HintPictures has no pictures for.
int InGameManager::CurrentLevel() const {
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    return level != nullptr ? level->current_level : 0;
}

bool InGameManager::Running() const {
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    return !isLevelComplete && !AddForce::Traincrash && (level == nullptr || !level->IsOver());
}

// 0 is a real scale here (the board stands still), so "no hint" has to be negative and callers
// test for >= 0. The tutorial is asked first: its full stop wins over slow motion.
double InGameManager::HintScale() {
    // The tutorial's board stands still for its tap; the first-signal hint runs it slowly.
    if (const MiniTutorial* tutorial = MiniTutorial::instance.Get(); tutorial != nullptr && tutorial->Waiting()) return 0.0;
    if (const SignalHelpManager* hint = SignalHelpManager::instance.Get(); hint != nullptr && hint->Waiting()) {
        return SignalHelpManager::kSlowMotion;
    }
    return -1.0;
}

// The order of the tests is the precedence: pause, level over, hint, boost. With BOOST held while
// a hint waits, the hint's scale is returned.
double InGameManager::BoardTimeScale(bool running, bool boost) {
    if (isGamePaused) return 0.0;
    if (!running) return 1.0;
    if (const double hint = HintScale(); hint >= 0.0) return hint;
    return boost ? kBoostScale : 1.0;
}

void InGameManager::ApplyTimeScale() { GetEngine().Clock().SetTimeScale(BoardTimeScale(Running(), boostHeld_)); }

// CheckForLC opens the complete panel before it sets its own over flag, but it sets
// isLevelComplete earlier still, so a call from that panel already finds Running() false and gets
// scale 1.
void InGameManager::UpdateTimeScale(engine::Engine& engine) {
    if (InGameManager* hud = instance.Get()) {
        hud->ApplyTimeScale();
        return;
    }
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    const bool running = !AddForce::Traincrash && (level == nullptr || !level->IsOver());
    engine.Clock().SetTimeScale(BoardTimeScale(running, false));
}

void InGameManager::Awake() {
    instance = this;
    // A mini-level starts running, whatever the last one was left in.
    isGamePaused = false;
    GetEngine().Clock().SetTimeScale(1.0);
    Starttime = RealTime();
    // The delay counts game time, so the number also waits while the board stands still.
    Invoke("DisplayLevelNumber", kLevelNumberDelay, [this] { DisplayLevelNumber(); });
}

void InGameManager::OnDestroy() {
    // However the level is left, the next scene starts unpaused at normal speed.
    isGamePaused = false;
    GetEngine().Clock().SetTimeScale(1.0);
}

// The function itself is tested first, as calling an empty std::function throws.
bool InGameManager::HasCrossPromotion() const { return crossPromoLink && !crossPromoLink().empty(); }

void InGameManager::OpenCrossPromotion() {
    if (!HasCrossPromotion()) return;
    if (engine::Browser* browser = GetEngine().GetServices().Get<engine::Browser>()) {
        browser->Open(crossPromoLink());
    } else {
        engine::LogWarning("mini-game: no browser to open the cross-promotion");
    }
}

void InGameManager::DisplayLevelNumber() { SetText(LevelCounterTxt, "Level - " + std::to_string(CurrentLevel())); }

// Example: start at 100, pause at 110 (timecount 10), resume at 115 (PauseTimeCount 5); at 120 the
// clock reads 120 - 100 - 5 = 15. Once Running() is false neither value changes, so the timer text
// stays at the final time.
void InGameManager::Update() {
    if (Running()) {
        if (isGamePaused) {
            PauseTimeCount = RealTime() - PauseedTime;
        } else if (HintScale() >= 0.0) {
            // The clock holds while a hint waits: the time goes to the paused time.
            PauseTimeCount = RealTime() - Starttime - timecount;
        } else {
            timecount = RealTime() - Starttime - PauseTimeCount;
        }
    }
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (input != nullptr && input->BackPressed()) {
        if (isGamePaused) {
            ResumeGame();
        } else if (Running()) {
            PauseGame();
        } else {
            BackOnResultPanel();
        }
    }
    SetText(TimerTxt, ClockText(timecount));
    if (const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get()) {
        SetText(TrainsTxt, std::to_string(level->Train_reached_count) + "/" + std::to_string(level->total_train));
    }
}

// Nothing happens while neither panel is up, as in the delay between a crash and the fail panel.
// Shown() also proves the reference non-null before it is used.
void InGameManager::BackOnResultPanel() {
    if (Shown(LevelComplete)) {
        if (auto* panel = LevelComplete->GetComponent<LevelCompleteScript>()) panel->OnButtonClick("Home");
    } else if (Shown(LevelFail)) {
        if (auto* panel = LevelFail->GetComponent<LevelFailScript>()) panel->OnButtonClick("Home");
    }
}

std::vector<engine::GameObject*> InGameManager::HintPictures(int level) const {
    std::vector<engine::Ref<engine::GameObject>> refs;
    if (level == 1) refs = {Help1, Help2, HelpArrow, Help4, HelpArrow1};
    if (level == 3) refs = {Help3, HelpArrow};
    std::vector<engine::GameObject*> out;
    for (const auto& r : refs) {
        if (r.Get() != nullptr) out.push_back(r.Get());
    }
    return out;
}

void InGameManager::ShowHints(int level, bool show) const {
    for (engine::GameObject* picture : HintPictures(level)) picture->SetActive(show);
}

void InGameManager::PauseGame() {
    if (engine::GameObject* panel = Pause.Get()) panel->SetActive(true);
    // The start of the pause is moved back by the time already counted, so Update continues the
    // sum: with 8 s counted and a pause at 60 this is 52, and at 61 the count is 9.
    PauseedTime = RealTime() - PauseTimeCount;
    // Only the pictures that are up now come back with the resume.
    if (!isGamePaused) {
        // A second call during a pause must not rebuild the list: the pictures are hidden by then,
        // it would come out empty and the resume would bring none back.
        hiddenByPause_.clear();
        for (engine::GameObject* picture : HintPictures(CurrentLevel())) {
            if (picture->ActiveSelf()) hiddenByPause_.emplace_back(picture);
        }
    }
    ShowHints(CurrentLevel(), false);
    isGamePaused = true;
    ApplyTimeScale();
}

void InGameManager::ResumeGame() {
    // Cleared before ApplyTimeScale, which would otherwise still return 0. A BOOST still held
    // takes effect again here.
    isGamePaused = false;
    ApplyTimeScale();
    if (engine::GameObject* panel = Pause.Get()) panel->SetActive(false);
    for (const auto& picture : hiddenByPause_) {
        if (engine::GameObject* p = picture.Get()) p->SetActive(true);
    }
    hiddenByPause_.clear();
}

void InGameManager::OnButtonClick(const std::string& BtnName) {
    if (BtnName == "Pause") {
        PauseGame();
    } else if (BtnName == "BoostPressed") {
        {
            SaveData& save = SaveData::Of(GetEngine());
            const SaveData::Action boost(save);
            save.Add(SaveKeys::BOOST_USED, 1);
            // The press is counted before the test and the test is strict, so the bonus comes with
            // press 51. Setting ACHV_3 to 1 keeps later presses from paying it again.
            if (save.Get(SaveKeys::ACHV_3) != 1 && save.Get(SaveKeys::BOOST_USED) > kBoostPresses) {
                save.Set(SaveKeys::ACHV_3, 1);
                save.Add(SaveKeys::TotalScore, kBoostBonus);
            }
        }
        // Remembered even when a pause or a hint overrides the boost for now; the scale follows it
        // once they end.
        boostHeld_ = true;
        ApplyTimeScale();
    } else if (BtnName == "BoostReleased") {
        boostHeld_ = false;
        ApplyTimeScale();
    }
}

}  // namespace game
