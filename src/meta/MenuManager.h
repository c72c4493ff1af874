#pragma once
// The main menu's controller: one handler for every menu button (each passes
// its own name), the back key, and the screen that never sleeps.
//
//   "Play"          through the loading screen to the garage
//   "Settings"      opens the settings panel; "CloseSettings" closes it
//   "ClickPromo"    opens the cross-promotion link, closes the pop-up; "ClosePromo" closes it
//   "MiniGame"      the toy-train mini-game, directly: the mini-level stored under
//                   "minigame" (the one after the last completed), the first when none
//   "LikeUs"        the game's store page in the system browser
//   "FbShareTrain"  straight to the garage, asking it to show the next locomotive
//   "DailyRewardBtn" opens the daily-reward panel; "CloseReward" closes it
//   "QuitYes"       ends the game; "QuitNo" closes the quit question
// Any other name does nothing.
//
// One pop-up at a time: a pop-up that comes by itself (the cross-promotion)
// while another is up waits in a queue until the ones before it have closed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuManager : public engine::Component {
public:
    /// Stored 1 by "FbShareTrain"; the garage acts on it and stores 2.
    /// The "FbTrainShareBtn" value of a request to show the next locomotive.
    static constexpr std::int32_t kShareTrainRequested = 1;

    /// The cross-promotion pop-up (opened by the remote configuration).
    engine::Ref<engine::GameObject> CrossPromo;
    /// The settings panel, inactive at start.
    engine::Ref<engine::GameObject> Settings;
    /// The daily-reward panel (with its DailyRewardManager). Shown by itself at
    /// the menu's start while the day's prize waits; closed in the first frame
    /// when there is nothing to claim.
    engine::Ref<engine::GameObject> DailyReward;
    /// The "Quit the game?" question, inactive at start.
    engine::Ref<engine::GameObject> QuitPopUp;
    /// The game's store page ("LikeUs"): the store_page_url setting.
    std::string storePageUrl;
    /// The cross-promotion link of the remote configuration, read at the press.
    std::function<std::string()> crossPromoLink;

    /// Keeps the screen from dimming or locking for the rest of the run.
    void Awake() override;
    /// The back key.
    void Update() override;

    /// The handler of every menu button; `str` is the button's name.
    void OnClick(const std::string& str);
    /// The back key: closes the panel on top (settings, daily reward,
    /// cross-promotion, the quit question), or asks "Quit the game?".
    void OnBackKey();
    /// Opens `panel` (one of the menu's pop-ups) now when no pop-up is up, or
    /// once the open one and those queued before it have closed.
    void OpenPopUp(engine::GameObject& panel);
    /// A pop-up of the menu is up.
    bool AnyPopUpOpen() const;

private:
    void OpenLink(const std::string& url);
    void CloseRewardWhenNothingWaits();
    void OpenNextQueued();
    std::string StoredMiniLevel() const;

    bool rewardChecked_ = false;
    std::vector<engine::Ref<engine::GameObject>> queued_;
};

}  // namespace game
