/*
 * Runs the title menu: button names arrive as strings in OnClick, and pop-ups are opened, queued
 * and closed here. OpenPopUp shows a panel at once only if the daily reward has been checked, no
 * pop-up is open and none is queued. Update makes that check once, handles the back key and then
 * opens the next queued panel when the screen is free. Panels opened by menu buttons do not pass
 * through the queue.
 */
#include "meta/MenuManager.h"

#include "core/SaveData.h"
#include "core/LoadingScreen.h"
#include "meta/DailyRewardManager.h"
#include "core/SceneNames.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"

namespace game {

namespace {

void SetActive(engine::GameObject* panel, bool active) {
    if (panel != nullptr) panel->SetActive(active);
}

bool IsOpen(engine::GameObject* panel) { return panel != nullptr && panel->ActiveSelf(); }

}  // namespace

void MenuManager::Awake() {
    if (engine::Screen* screen = GetEngine().GetServices().Get<engine::Screen>()) {
        screen->sleepTimeout = engine::Screen::kNeverSleep;
    }
}

void MenuManager::Update() {
    // Goes first, so that a reward panel closed here makes room for a queued pop-up in the same
    // frame.
    if (!rewardChecked_) CloseRewardWhenNothingWaits();
    const engine::InputSystem* input = GetEngine().GetSystem<engine::InputSystem>();
    if (input != nullptr && input->BackPressed()) OnBackKey();
    // Comes after the back key: a press that closes one pop-up lets the next open in this frame,
    // and a quit pop-up just opened holds the queue back.
    if (!AnyPopUpOpen()) OpenNextQueued();
}

bool MenuManager::AnyPopUpOpen() const {
    // The same four panels as in OnBackKey; a pop-up not listed here would not hold back the
    // queue.
    for (const engine::GameObject* panel : {QuitPopUp.Get(), Settings.Get(), DailyReward.Get(), CrossPromo.Get()}) {
        if (panel != nullptr && panel->ActiveSelf()) return true;
    }
    return false;
}

void MenuManager::OpenPopUp(engine::GameObject& panel) {
    // Before the first frame the daily reward has not yet said whether it stays.
    if (rewardChecked_ && !AnyPopUpOpen() && queued_.empty()) {
        panel.SetActive(true);
        return;
    }
    queued_.emplace_back(&panel);
}

void MenuManager::OpenNextQueued() {
    while (!queued_.empty()) {
        engine::GameObject* next = queued_.front().Get();
        // Taken off before the null test, so a panel destroyed while it waited is skipped and the
        // loop goes on to the next one.
        queued_.erase(queued_.begin());
        if (next != nullptr) {
            next->SetActive(true);
            return;
        }
    }
}

void MenuManager::OnClick(const std::string& str) {
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (str == "Play") {
        GoThroughLoading(GetEngine(), SceneNames::kTrainSelection);
    } else if (str == "Settings") {
        SetActive(Settings.Get(), true);
    } else if (str == "CloseSettings") {
        SetActive(Settings.Get(), false);
    } else if (str == "ClickPromo") {
        // The link is asked for at the press; with no function set, an empty address is passed on.
        OpenLink(crossPromoLink ? crossPromoLink() : std::string());
        SetActive(CrossPromo.Get(), false);
    } else if (str == "ClosePromo") {
        SetActive(CrossPromo.Get(), false);
    } else if (str == "MiniGame") {
        scenes.LoadScene(StoredMiniLevel());
    } else if (str == "LikeUs") {
        OpenLink(storePageUrl);
    } else if (str == "FbShareTrain") {
        // Stored before the scene change, so the request is already in the save when the garage
        // starts.
        SaveData::Of(GetEngine()).Set(SaveKeys::FbTrainShareBtn, kShareTrainRequested);
        scenes.LoadScene(SceneNames::kTrainSelection);
    } else if (str == "DailyRewardBtn") {
        SetActive(DailyReward.Get(), true);
    } else if (str == "CloseReward") {
        SetActive(DailyReward.Get(), false);
    } else if (str == "QuitYes") {
        SetActive(QuitPopUp.Get(), false);
        if (engine::QuitRequest* quit = GetEngine().GetServices().Get<engine::QuitRequest>()) quit->Request();
    } else if (str == "QuitNo") {
        SetActive(QuitPopUp.Get(), false);
    }
}

std::string MenuManager::StoredMiniLevel() const {
    // The mini-level that the last completed one leads on to ("minigame"); the
    // first when none is stored, the value is out of range or the level is not there.
    const std::int32_t stored = SaveData::Of(GetEngine()).Get(SaveKeys::minigame);
    // A stored 0, or a number above kMiniLevels, becomes 1 here; the next line also falls back to
    // level 1 when the scene is missing.
    const std::string scene = SceneNames::PaperTrainLevel(stored >= 1 && stored <= SaveKeys::kMiniLevels ? stored : 1);
    return GetEngine().Scenes().Has(scene) ? scene : SceneNames::PaperTrainLevel(1);
}

void MenuManager::OnBackKey() {
    // One press closes one panel, the first open one in this order, with the quit pop-up ahead of
    // the rest. Only with all four closed does the key bring up the quit question.
    for (engine::GameObject* panel : {QuitPopUp.Get(), Settings.Get(), DailyReward.Get(), CrossPromo.Get()}) {
        if (IsOpen(panel)) {
            panel->SetActive(false);
            return;
        }
    }
    SetActive(QuitPopUp.Get(), true);
}

void MenuManager::CloseRewardWhenNothingWaits() {
    // Every Start of the frame has run: the panel has made its day check.
    rewardChecked_ = true;
    engine::GameObject* panel = DailyReward.Get();
    if (panel == nullptr || !panel->ActiveSelf()) return;
    const auto* reward = panel->GetComponent<DailyRewardManager>();
    // The panel closes itself only when its controller says that no prize waits; without that
    // component it stays open.
    if (reward != nullptr && !reward->IsClaimPending()) panel->SetActive(false);
}

void MenuManager::OpenLink(const std::string& url) {
    if (engine::Browser* browser = GetEngine().GetServices().Get<engine::Browser>()) {
        browser->Open(url);
    } else {
        engine::LogWarning("menu: no browser to open '" + url + "'");
    }
}

}  // namespace game
