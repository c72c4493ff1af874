#pragma once
// The daily-reward panel's controller. One prize per reward day from a table of
// fourteen days; a new reward day begins when at least 24 hours have passed
// since the stored start of the current one ("PlayDate", local ISO-8601 text
// "2026-12-24T09:15:00", from the device clock), and it moves the day on by one
// however long the player was away; a stored start that lies ahead of the clock
// (the clock was set back) counts as now. The claim button is shown while the day's
// prize is unclaimed, the day's button is animated until then, and one stamp
// is shown per prize claimed. After day 14 nothing more is offered.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SaveData;

class DailyRewardManager : public engine::Component {
public:
    static constexpr int kDays = 14;

    /// What a day pays.
    struct Prize {
        enum class Kind { Nothing, Coins, Bars, Locomotive };
        Kind kind = Kind::Nothing;
        std::int32_t amount = 0;  ///< coins, bars, or the locomotive's index
        friend bool operator==(const Prize&, const Prize&) = default;
    };
    /// The prize of reward day `day` (1 … 14; any other day pays nothing).
    static Prize PrizeOfDay(int day);

    /// One button per reward day in day order; each carries an animation component.
    std::vector<engine::Ref<engine::GameObject>> rewardBtn;
    engine::Ref<engine::GameObject> ClaimBtn;
    /// Shown in the claim button's place while nothing waits: the next day to
    /// come back for, or that every gift of the table is taken (may be empty).
    engine::Ref<engine::Text> nextGiftText;
    /// The claimed stamp of each day's button, same order.
    std::vector<engine::Ref<engine::Image>> claimedStamp;
    /// When true, every start of the panel begins a new reward day.
    bool testing = false;

    /// First values, the day check, then ShowReward.
    void Start() override;

    /// Handler of the claim button: pays the day's prize and marks it claimed.
    void ClaimReward();
    /// Redraws the panel from the stored keys.
    void ShowReward();

    /// True while the current day's prize waits to be claimed (ClaimDone is
    /// "no" and the day is within the table).
    bool IsClaimPending() const;

private:
    void dayCheck();
    /// Pays `prize` (coins, bars or a locomotive).
    void Pay(const Prize& prize);
    SaveData& Save() const;
};

}  // namespace game
