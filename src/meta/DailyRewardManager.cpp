/*
 * Moves a stored reward-day counter on, pays the prize of that day and draws the panel from the
 * result. The save holds the state that the steps share: the start of the day, the day's number,
 * the count of claims and the claim mark. Start fills in first values, lets dayCheck open a new
 * day if one is due, and only then calls ShowReward. ClaimReward pays by the stored day, marks it
 * claimed and redraws, so the panel follows the save rather than a copy in the component.
 */
#include "meta/DailyRewardManager.h"

#include <string>

#include "core/GAME_STATE.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/Wallet.h"
#include "platform/anim/Animation.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

/// "ClaimDone" and "SpinDone" values.
constexpr const char* kNo = "no";
constexpr const char* kYes = "yes";

// Without a registered clock service the system's time is used, so callers get a time either way.
engine::LocalDateTime Now(engine::Engine& engine) {
    if (const engine::DeviceClock* clock = engine.GetServices().Get<engine::DeviceClock>()) return clock->Now();
    return engine::DeviceClock::SystemNow();
}

void SetAnimationEnabled(engine::GameObject& button, bool enabled) {
    if (auto* animation = button.GetComponent<engine::Animation>()) animation->SetEnabled(enabled);
}

}  // namespace

DailyRewardManager::Prize DailyRewardManager::PrizeOfDay(int day) {
    using Kind = Prize::Kind;
    static constexpr Prize kTable[kDays] = {
        {Kind::Coins, 1000}, {Kind::Coins, 2000},      {Kind::Bars, 1},  {Kind::Coins, 3000}, {Kind::Bars, 2},
        {Kind::Coins, 4000}, {Kind::Coins, 5000},      {Kind::Locomotive, 3}, {Kind::Bars, 5}, {Kind::Coins, 6000},
        {Kind::Bars, 10},    {Kind::Coins, 8000},      {Kind::Coins, 10000},  {Kind::Locomotive, 4},
    };
    // Days count from 1 and the table from 0: day 8 reads element 7, locomotive 3. Day 0 or day 15
    // gets the default Prize, of kind Nothing and amount 0, which Pay ignores.
    if (day < 1 || day > kDays) return Prize{};
    return kTable[day - 1];
}

SaveData& DailyRewardManager::Save() const { return SaveData::Of(GetEngine()); }

void DailyRewardManager::Start() {
    SaveData& save = Save();
    // PlayDate stands for the whole set: when it is missing, the day, the count and both marks go
    // back to their first values with it, in one action.
    if (!save.Has(SaveKeys::PlayDate)) {
        const SaveData::Action firstValues(save);
        save.SetFirst(SaveKeys::PlayDate, Now(GetEngine()).ToIsoText());
        save.ResetToFirst(SaveKeys::RewardDay);
        save.ResetToFirst(SaveKeys::RewardCount);
        save.ResetToFirst(SaveKeys::ClaimDone);
        save.ResetToFirst(SaveKeys::SpinDone);
    }
    // Must come before ShowReward, or the panel would be drawn for the day that has just ended.
    dayCheck();
    ShowReward();
}

void DailyRewardManager::dayCheck() {
    SaveData& save = Save();
    const engine::LocalDateTime now = Now(GetEngine());
    const std::string stored = save.Get(SaveKeys::PlayDate);
    std::string error;
    const auto playDate = engine::LocalDateTime::FromIsoText(stored, &error);
    if (!playDate) {
        // Damaged, or written in another form: the current reward day starts now.
        engine::LogWarning("daily reward: cannot read PlayDate '" + stored.substr(0, 64) + "' (" + error +
                           "); the reward day starts now");
        save.Set(SaveKeys::PlayDate, now.ToIsoText());
    }
    if (playDate && now.SecondsSince(*playDate) < 0) {
        // A start of the reward day in the future (the device clock was set back
        // since): it counts as now, so the next day comes 24 hours from here
        // instead of at that far date. The day and its claim stay as they are.
        engine::LogInfo("daily reward: PlayDate " + stored + " lies ahead of the clock; the reward day starts now");
        save.Set(SaveKeys::PlayDate, now.ToIsoText());
        // In testing the check goes on: days is not positive here, but the flag alone lets the new
        // day begin.
        if (!testing) return;
    }
    // An unreadable date gives 0 days, so outside testing the day stays. After 50 hours away days
    // is 2, yet the counter still moves by 1 and PlayDate becomes now; the surplus hours are
    // dropped.
    const int64_t days = playDate ? now.DaysSince(*playDate) : 0;
    if (days <= 0 && !testing) return;
    // The new day is one commit: a kill cannot move the day on without its date.
    const SaveData::Action newDay(save);
    // The counter is not capped: after day 14 it becomes 15, which ShowReward takes as the end of
    // the table. RewardCount stays as it is, since only a claim raises it; a prize left unclaimed
    // lapses here.
    save.Add(SaveKeys::RewardDay, 1);
    save.Set(SaveKeys::ClaimDone, kNo);
    save.Set(SaveKeys::SpinDone, kNo);
    save.Set(SaveKeys::PlayDate, now.ToIsoText());
}

// Answers from the save alone, so it is right for today only after Start has run dayCheck. The
// menu relies on that order when it decides whether the panel stays open.
bool DailyRewardManager::IsClaimPending() const {
    const SaveData& save = Save();
    const int day = save.Get(SaveKeys::RewardDay);
    return save.Get(SaveKeys::ClaimDone) == kNo && day >= 1 && day <= kDays;
}

void DailyRewardManager::ShowReward() {
    const SaveData& save = Save();
    const int day = save.Get(SaveKeys::RewardDay);
    const int count = save.Get(SaveKeys::RewardCount);
    // After the table's last day every button is stamped and nothing is offered.
    const bool over = day > static_cast<int>(rewardBtn.size());
    // The end is measured by the number of buttons here but by kDays in IsClaimPending; the two
    // agree as long as rewardBtn holds fourteen entries.
    const bool claimable = save.Get(SaveKeys::ClaimDone) == kNo && !over && day >= 1;
    if (engine::GameObject* claim = ClaimBtn.Get()) claim->SetActive(claimable);
    if (engine::Text* note = nextGiftText.Get()) {
        note->GetGameObject().SetActive(!claimable);
        // With fourteen buttons, day 13 announces DAY 14, and from day 14 on the closing text is
        // set. While a prize is claimable the text is set as well, but its object is hidden.
        note->SetText(day >= static_cast<int>(rewardBtn.size()) ? std::string("All fourteen gifts are yours!")
                                                                 : "Come back tomorrow for DAY " + std::to_string(day + 1));
    }
    if (day >= 1 && !over) {
        if (engine::GameObject* button = rewardBtn[static_cast<size_t>(day - 1)].Get()) {
            // Puts the button back to its normal size, so that an animation stopped midway cannot
            // leave it scaled.
            if (!claimable) button->GetTransform().SetLocalScale(engine::Vec3(1.0f));
            SetAnimationEnabled(*button, claimable);
        }
    }
    for (size_t k = 0; k < claimedStamp.size(); ++k) {
        // Stamps follow the number of claims, not the day: with 3 claims on day 5 the first three
        // stamps show.
        if (engine::Image* stamp = claimedStamp[k].Get()) stamp->SetEnabled(over || static_cast<int>(k) < count);
    }
}

void DailyRewardManager::ClaimReward() {
    SaveData& save = Save();
    {
        // The prize and its mark are one commit: a kill cannot pay the day twice.
        const SaveData::Action claim(save);
        save.Add(SaveKeys::RewardCount, 1);
        Pay(PrizeOfDay(save.Get(SaveKeys::RewardDay)));
        save.Set(SaveKeys::ClaimDone, kYes);
    }
    // Redrawn after the commit, so the claim button goes, the day's animation stops and the new
    // stamp appears.
    ShowReward();
}

void DailyRewardManager::Pay(const Prize& prize) {
    switch (prize.kind) {
        case Prize::Kind::Coins:
            Wallet::PayCoins(prize.amount);
            break;
        case Prize::Kind::Bars:
            Wallet::PayBars(prize.amount);
            break;
        case Prize::Kind::Locomotive:
            if (GameManager* manager = GameManager::Instance()) {
                // For a locomotive the amount is an index, not a quantity: day 14 passes 4.
                manager->SetCurrentValueToDB(prize.amount, GAME_STATE::TRAIN_SELECTION);
            } else {
                engine::LogWarning("daily reward: no game manager to own locomotive " + std::to_string(prize.amount));
            }
            break;
        case Prize::Kind::Nothing:
            break;
    }
}

}  // namespace game
