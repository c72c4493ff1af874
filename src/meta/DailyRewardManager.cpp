/*
 * Hands out one prize per reward day, keeping the day, the claim count and the flags in the
 * key-value store rather than in the object. Start seeds the keys, lets dayCheck move the day on,
 * and then calls ShowReward, which draws whatever is stored. ClaimReward pays from the fixed
 * table, writes the claim back and redraws the same way. The day check runs from Start alone, so a
 * day that ends while the panel is open is not noticed until the next Start.
 */
#include "meta/DailyRewardManager.h"

#include <string>

#include "core/GAME_STATE.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "platform/anim/Animation.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// The flags are stored as text and a claim is open when the text is exactly "no", so another
// stored value counts as claimed.
constexpr const char* kNo = "no";
constexpr const char* kYes = "yes";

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
    // Days count from 1 and the table from 0: day 8 reads kTable[7], locomotive 3. Day 0 or 15
    // gives the default Prize, whose kind is Nothing.
    if (day < 1 || day > kDays) return Prize{};
    return kTable[day - 1];
}

engine::KeyValueStore* DailyRewardManager::Store() const {
    return GetEngine().GetServices().Get<engine::KeyValueStore>();
}

void DailyRewardManager::Start() {
    engine::KeyValueStore* store = Store();
    if (store == nullptr) {
        engine::LogWarning("daily reward: no store; nothing is offered");
        return;
    }
    // PlayDate alone marks a first run; when it is absent the other keys are overwritten too.
    // dayCheck then finds zero days passed, so the player stays on day 1 unless testing is set.
    if (!store->HasKey(kPlayDate)) {
        store->SetString(kPlayDate, Now(GetEngine()).ToIsoText());
        store->SetInt(GameEnums::RewardDay, 1);
        store->SetInt(GameEnums::RewardCount, 0);
        store->SetString(GameEnums::ClaimDone, kNo);
        store->SetString(GameEnums::SpinDone, kNo);
    }
    dayCheck();
    ShowReward();
}

void DailyRewardManager::dayCheck() {
    // The store is dereferenced untested: the caller must have made sure it exists, as Start does.
    engine::KeyValueStore& store = *Store();
    const engine::LocalDateTime now = Now(GetEngine());
    const std::string stored = store.GetString(kPlayDate);
    std::string error;
    const auto playDate = engine::LocalDateTime::FromIsoText(stored, &error);
    if (!playDate) {
        // Damaged, or written in another form: the current reward day starts now.
        engine::LogWarning("daily reward: cannot read PlayDate '" + stored.substr(0, 64) + "' (" + error +
                           "); the reward day starts now");
        store.SetString(kPlayDate, now.ToIsoText());
    }
    const int64_t days = playDate ? now.DaysSince(*playDate) : 0;
    // Zero stands both for a day still running and for an unreadable date; a negative count, from
    // a clock set back, changes nothing either. With testing set, the day moves on regardless.
    if (days <= 0 && !testing) return;
    store.AddInt(GameEnums::RewardDay, 1);
    store.SetString(GameEnums::ClaimDone, kNo);
    store.SetString(GameEnums::SpinDone, kNo);
    // The new day starts now, not at the old start plus 24 hours, so time away is not made up:
    // coming back five days after day 3 began gives day 4.
    store.SetString(kPlayDate, now.ToIsoText());
}

bool DailyRewardManager::IsClaimPending() const {
    const engine::KeyValueStore* store = Store();
    if (store == nullptr) return false;
    const int day = store->GetInt(GameEnums::RewardDay);
    return store->GetString(GameEnums::ClaimDone) == kNo && day >= 1 && day <= kDays;
}

void DailyRewardManager::ShowReward() {
    engine::KeyValueStore* store = Store();
    if (store == nullptr) return;
    const int day = store->GetInt(GameEnums::RewardDay);
    const int count = store->GetInt(GameEnums::RewardCount);
    // After the table's last day every button is stamped and nothing is offered.
    const bool over = day > static_cast<int>(rewardBtn.size());
    const bool claimable = store->GetString(GameEnums::ClaimDone) == kNo && !over && day >= 1;
    if (engine::GameObject* claim = ClaimBtn.Get()) claim->SetActive(claimable);
    if (engine::Text* note = nextGiftText.Get()) {
        note->GetGameObject().SetActive(!claimable);
        // Day 14 already takes the final text because no day follows it; the note stays hidden
        // until that day's prize is claimed.
        note->SetText(day >= static_cast<int>(rewardBtn.size()) ? std::string("All fourteen gifts are yours!")
                                                                 : "Come back tomorrow for DAY " + std::to_string(day + 1));
    }
    if (day >= 1 && !over) {
        if (engine::GameObject* button = rewardBtn[static_cast<size_t>(day - 1)].Get()) {
            // A claimed day's button rests at normal size, whatever scale it had when its
            // animation is switched off.
            if (!claimable) button->GetTransform().SetLocalScale(engine::Vec3(1.0f));
            SetAnimationEnabled(*button, claimable);
        }
    }
    for (size_t k = 0; k < claimedStamp.size(); ++k) {
        // Stamps follow the number of claims: with count 4, indices 0 to 3 are stamped. Once the
        // table is over, the count no longer matters.
        if (engine::Image* stamp = claimedStamp[k].Get()) stamp->SetEnabled(over || static_cast<int>(k) < count);
    }
}

void DailyRewardManager::ClaimReward() {
    engine::KeyValueStore* store = Store();
    if (store == nullptr) return;
    store->AddInt(GameEnums::RewardCount, 1);
    const Prize prize = PrizeOfDay(store->GetInt(GameEnums::RewardDay));
    switch (prize.kind) {
        case Prize::Kind::Coins:
            Wallet::PayCoins(prize.amount);
            break;
        case Prize::Kind::Bars:
            Wallet::PayBars(prize.amount);
            break;
        case Prize::Kind::Locomotive:
            if (GameManager* manager = GameManager::Instance()) {
                manager->SetCurrentValueToDB(prize.amount, GAME_STATE::TRAIN_SELECTION);
            } else {
                engine::LogWarning("daily reward: no game manager to own locomotive " + std::to_string(prize.amount));
            }
            break;
        case Prize::Kind::Nothing:
            break;
    }
    // This must come before ShowReward, which reads the flag back from the store to hide the claim
    // button and show the note.
    store->SetString(GameEnums::ClaimDone, kYes);
    ShowReward();
}

}  // namespace game
