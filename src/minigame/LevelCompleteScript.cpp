/*
 * Settles a completed toy-train level once and then handles the panel's buttons. ShowPanel takes
 * the play time from InGameManager and the level number and train count from
 * LevelManagerPaperTrain, and from these derives the progress, stars and bonus. "Next" and "Home"
 * store the mini-level to play next before they leave through InGameManager::LeaveLevel.
 */
#include "minigame/LevelCompleteScript.h"

#include "core/AdsGateway.h"
#include "core/SaveData.h"
#include "core/SceneNames.h"
#include "core/Wallet.h"
#include "minigame/InGameManager.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace

// Both limits are exclusive: with T = 30, 29.9 s gives 3 stars, 30 s gives 2 and 35 s gives 1.
int LevelCompleteScript::Stars(float t, float T) {
    if (t < T) return 3;
    if (t < T + kTwoStarMargin) return 2;
    return 1;
}

std::string LevelCompleteScript::MiniLevelScene(std::int32_t stored) {
    return SceneNames::PaperTrainLevel(stored >= 1 && stored <= kMiniLevels ? stored : 1);
}

void LevelCompleteScript::OnEnable() {
    // A panel switched off and on again must not pay the bonus a second time.
    if (shown_) return;
    shown_ = true;
    ShowPanel();
}

void LevelCompleteScript::ShowPanel() {
    InGameManager::UpdateTimeScale(GetEngine());
    Show(Star1, false);
    Show(Star2, false);
    Show(Star3, false);
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    if (level == nullptr) return;
    SaveData& save = SaveData::Of(GetEngine());
    // The progress, the stars, the score and the coins are one commit.
    const SaveData::Action completion(save);
    const int current = level->current_level;
    // Only the newest level moves the progress: finishing 3 with 3 stored makes it 4, while
    // repeating 2 changes nothing.
    if (current >= save.Get(SaveKeys::LevelsUnlocked)) save.Add(SaveKeys::LevelsUnlocked, 1);

    const InGameManager* hud = InGameManager::instance.Get();
    const float t = hud != nullptr ? hud->timecount : 0.0f;
    const size_t index = static_cast<size_t>(current - 1);
    // current is checked first because level 0 would turn index into a huge unsigned number. A
    // level without an entry gets T = 0, which rules out three stars.
    const float T = current >= 1 && index < LevelTime.size() ? LevelTime[index] : 0.0f;
    const int stars = Stars(t, T);
    // The best result is kept: a slower repeat does not take stars away.
    const IntKey* starsKey = SaveKeys::LevelStars(current);
    if (starsKey != nullptr && stars > save.Get(*starsKey)) save.Set(*starsKey, stars);

    SetText(TimerTxt, InGameManager::ClockText(t));
    SetText(TrainsTxt, std::to_string(level->Train_reached_count));

    // With the default LevelBonus, three arrived trains give 100 + 10 * 3 = 130, used for the
    // text, the score and the coins alike.
    const std::int32_t bonus = LevelBonus + kPointsPerTrain * level->Train_reached_count;
    SetText(LevelBonusTxt, std::to_string(bonus));
    save.Add(SaveKeys::TotalScore, bonus);
    // Paid and stored at once: leaving the game from this panel keeps the coins.
    Wallet::PayCoins(bonus);

    // The panel shows the stars of this run.
    Show(Star1, stars >= 1);
    Show(Star2, stars >= 2);
    Show(Star3, stars >= 3);
    AdsGateway::prepareFullScreenAd();
}

int LevelCompleteScript::FollowingLevel() const {
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    // Without a level controller the last level is assumed, so the answer is 1.
    const int current = level != nullptr ? level->current_level : kMiniLevels;
    return current == kMiniLevels ? 1 : current + 1;
}

void LevelCompleteScript::OnButtonClick(const std::string& BtnName) {
    engine::Engine& e = GetEngine();
    SaveData& save = SaveData::Of(e);
    if (BtnName == "Next") {
        const int following = FollowingLevel();
        {
            const SaveData::Action next(save);
            save.Set(SaveKeys::minigame, following);
            // The wrap from the last level to 1 opens nothing, and neither does a level already
            // counted: with TotalOpen 4, going on to 3 leaves it at 4.
            if (following != 1 && following > save.Get(SaveKeys::TotalOpen)) save.Add(SaveKeys::TotalOpen, 1);
        }
        // Loads from the stored value, after the block above has closed its action and before the
        // scene changes.
        InGameManager::LeaveLevel(e, MiniLevelScene(save.Get(SaveKeys::minigame)));
    } else if (BtnName == "Home") {
        save.Set(SaveKeys::minigame, FollowingLevel());
        InGameManager::LeaveLevel(e, SceneNames::kTrainSelection);
    } else if (BtnName == "MgBtn") {
        if (InGameManager* hud = InGameManager::instance.Get()) hud->OpenCrossPromotion();
    }
}

void LevelCompleteScript::ShowAd() {
    if (AdsGateway::fullScreenAdReady()) AdsGateway::showFullScreenAd();
}

}  // namespace game
