/*
 * Checks a fourteen-day gift panel from start to claim: when a new day begins, what a claim pays
 * and what the panel then shows. OpenPanel stands for one start of the menu: it reloads the scene
 * and builds a new panel, so the day, the claim and the payouts carry over through the store and
 * the wallet. OpenLater moves the test clock first and reopens afterwards, because the day check
 * happens as the panel starts. Parameterised suites cover the limits of that check, the kinds of
 * prize and stored dates that cannot be read.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Wallet.h"
#include "meta/DailyRewardManager.h"
#include "meta/MenuTestFixture.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::GameObject;
using game::DailyRewardManager;
using game::GameEnums;
using Prize = game::DailyRewardManager::Prize;
using Kind = game::DailyRewardManager::Prize::Kind;

namespace {

// The pointers below belong to the panel built by the last OpenPanel; a test must fetch them again
// after reopening instead of keeping its own copies.
class DailyRewardTest : public MenuTestFixture {
protected:
    /// Opens the panel in a fresh scene (as a new start of the menu does) and lets it start.
    void OpenPanel(bool testing = false) {
        engine_.Scenes().LoadScene("Test");
        // Both lists still point into the scene just replaced. Left uncleared, index day - 1 would
        // reach the old buttons and StampsShown would count two sets.
        buttons_.clear();
        stamps_.clear();
        {
            // The panel's fields are all filled inside this block, before the frame below lets it
            // start and use them.
            engine::Engine::BuildScope build(engine_);
            engine::Scene& scene = GetScene();
            GameObject* canvas = &engine::UiFactory::CreateCanvas(scene)->GetGameObject();
            panel_ = scene.CreateObject("DailyReward")->AddComponent<DailyRewardManager>();
            panel_->testing = testing;
            for (int day = 1; day <= DailyRewardManager::kDays; ++day) {
                engine::Image* button = engine::UiFactory::CreateImage(scene, "RewardDay" + std::to_string(day),
                                                                       canvas, engine::RectLayout{}, engine::Vec4(1.0f));
                // The animation starts switched off, so Animated(day) is true only if the panel
                // itself turned it on.
                button->GetGameObject().AddComponent<engine::Animation>()->SetEnabled(false);
                engine::Image* stamp =
                    engine::UiFactory::CreateImage(scene, "Stamp", &button->GetGameObject(), engine::RectLayout{}, engine::Vec4(1.0f));
                buttons_.push_back(&button->GetGameObject());
                stamps_.push_back(stamp);
                // Filled in day order, so day n sits at index n - 1 here as in buttons_ and
                // stamps_.
                panel_->rewardBtn.emplace_back(&button->GetGameObject());
                panel_->claimedStamp.emplace_back(stamp);
            }
            claim_ = scene.CreateObject("ClaimBtn");
            panel_->ClaimBtn = claim_;
            next_ = engine::UiFactory::CreateText(scene, "NextGift", canvas, engine::RectLayout{}, "");
            panel_->nextGiftText = next_;
        }
        // The panel's start needs this frame; before it the store still holds the values of the
        // previous opening.
        Frames(1);
    }
    int Day() const { return store_->GetInt(GameEnums::RewardDay); }
    std::string ClaimDone() const { return store_->GetString(GameEnums::ClaimDone); }
    // Tells how many stamps show, not which; tests that care about the place look into stamps_ as
    // well.
    int StampsShown() const {
        int n = 0;
        for (engine::Image* s : stamps_) n += s->Enabled() ? 1 : 0;
        return n;
    }
    bool Animated(int day) const {
        return buttons_[static_cast<size_t>(day - 1)]->GetComponent<engine::Animation>()->Enabled();
    }
    /// Opens the panel `hours` after the current clock.
    void OpenLater(double hours) {
        // The cast drops part seconds: 23 h 59 min is about 86340 s, still short of the 86400 s of
        // a day. Negative hours set the clock back.
        clock_->Advance(static_cast<int64_t>(hours * 3600.0));
        OpenPanel();
    }

    DailyRewardManager* panel_ = nullptr;
    GameObject* claim_ = nullptr;
    engine::Text* next_ = nullptr;
    std::vector<GameObject*> buttons_;
    std::vector<engine::Image*> stamps_;
};

// The first opening writes the start of the day and both "no" marks by itself. The claim then has
// to show in the wallet, in the stored total and on the panel without another opening.
TEST_F(DailyRewardTest, FirstStartOffersDayOneAndAClaimPaysAThousandCoins) {
    OpenPanel();
    EXPECT_EQ(store_->GetString("PlayDate"), "2026-12-24T09:15:00");
    EXPECT_EQ(Day(), 1);
    EXPECT_EQ(store_->GetInt(GameEnums::RewardCount), 0);
    EXPECT_EQ(ClaimDone(), "no");
    EXPECT_EQ(store_->GetString(GameEnums::SpinDone), "no");
    EXPECT_TRUE(claim_->ActiveSelf());
    EXPECT_TRUE(panel_->IsClaimPending());
    EXPECT_TRUE(Animated(1));
    EXPECT_EQ(StampsShown(), 0);

    const int before = game::Wallet::Coins();
    panel_->ClaimReward();
    EXPECT_EQ(game::Wallet::Coins(), before + 1000);
    EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), before + 1000);
    EXPECT_EQ(store_->GetInt(GameEnums::RewardCount), 1);
    EXPECT_EQ(ClaimDone(), "yes");
    EXPECT_FALSE(claim_->ActiveSelf());
    EXPECT_FALSE(panel_->IsClaimPending());
    EXPECT_FALSE(Animated(1));
    EXPECT_EQ(buttons_[0]->GetTransform().LocalScale(), engine::Vec3(1.0f));
    EXPECT_EQ(StampsShown(), 1);
    EXPECT_TRUE(stamps_[0]->Enabled());
}

struct DayCheckCase {
    const char* name;
    double hoursLater;
    int dayAfter;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter,
// so a failing case is reported by name.
void PrintTo(const DayCheckCase& c, std::ostream* os) { *os << c.name; }

class DailyRewardDayCheck : public DailyRewardTest, public ::testing::WithParamInterface<DayCheckCase> {};

// Claims day 1, reopens hoursLater after it and compares day, claim mark, button and stored start.
// A new day reopens the claim; otherwise the earlier claim must still stand.
TEST_P(DailyRewardDayCheck, NewDayOnlyAfterTwentyFourHoursAndByOneStep) {
    const DayCheckCase c = GetParam();
    OpenPanel();
    panel_->ClaimReward();
    const std::string playDate = store_->GetString("PlayDate");
    OpenLater(c.hoursLater);
    EXPECT_EQ(Day(), c.dayAfter) << c.name;
    // Each case sets out from day 1, so a dayAfter of 2 means that exactly one new day began.
    const bool newDay = c.dayAfter == 2;
    EXPECT_EQ(ClaimDone(), newDay ? "no" : "yes");
    EXPECT_EQ(claim_->ActiveSelf(), newDay);
    // A new day starts now; so does a day whose stored start lies ahead of the clock.
    EXPECT_EQ(store_->GetString("PlayDate"),
              newDay || c.hoursLater < 0.0 ? clock_->Now().ToIsoText() : playDate);
    // One stamp in either case: stamps follow claims, and only day 1 has been claimed even when
    // day 2 has begun.
    EXPECT_EQ(StampsShown(), 1);
}

// The limit is inclusive: 24 h gives day 2, one minute less does not. 72.5 h and a whole year also
// stop at day 2, since one opening adds one day at most. The negative cases keep the day and its
// claim.
INSTANTIATE_TEST_SUITE_P(Clock, DailyRewardDayCheck,
                         ::testing::Values(DayCheckCase{"same moment", 0.0, 1}, DayCheckCase{"23 h", 23.0, 1},
                                           DayCheckCase{"23 h 59 min", 23.0 + 59.0 / 60.0, 1},
                                           DayCheckCase{"24 h", 24.0, 2}, DayCheckCase{"three days", 72.5, 2},
                                           DayCheckCase{"a year", 24.0 * 365, 2},
                                           DayCheckCase{"clock set back a day", -24.0, 1},
                                           DayCheckCase{"clock set back a week", -24.0 * 7, 1}));

// The claim is stored under a 2030 start. Reopening in 2026 must move that start to the present,
// or the elapsed time would stay negative for years.
TEST_F(DailyRewardTest, AClaimOnAClockAheadDoesNotLockTheRewardOnceTheClockIsSetBack) {
    clock_->Set(At("2030-06-01T12:00:00"));
    OpenPanel();
    panel_->ClaimReward();
    clock_->Set(At("2026-12-24T09:15:00"));
    OpenPanel();
    EXPECT_EQ(Day(), 1) << "the day and its claim stay";
    EXPECT_EQ(ClaimDone(), "yes");
    EXPECT_EQ(store_->GetString("PlayDate"), "2026-12-24T09:15:00");
    // This opening must leave the start alone, so that the 23 h and the 1 h after it add up to the
    // 24 h of a new day.
    OpenLater(23.0);
    EXPECT_EQ(Day(), 1);
    OpenLater(1.0);
    EXPECT_EQ(Day(), 2) << "a day after the clock came back, not in 2030";
    EXPECT_TRUE(panel_->IsClaimPending());
}

// Day 1 starts at 09:15. The opening 20 h later changes nothing, so 4 h more complete the 24 h and
// day 2 starts at 09:15 as well.
TEST_F(DailyRewardTest, TheNextDayCountsFromTheStartOfTheLastNotFromMidnight) {
    OpenPanel();
    OpenLater(20.0);  // 2026-12-25T05:15, a new calendar day but only 20 h on
    EXPECT_EQ(Day(), 1);
    OpenLater(4.0);
    EXPECT_EQ(Day(), 2);
    EXPECT_EQ(store_->GetString("PlayDate"), "2026-12-25T09:15:00");
    OpenLater(23.0);
    EXPECT_EQ(Day(), 2);
}

// Days and claims are counted apart: day 3 is reached with one claim made, and claiming its single
// bar makes two. Stamps fill from the first button on, so the second is stamped although day 2 was
// never claimed, and the third is not.
TEST_F(DailyRewardTest, UnclaimedDayIsSkippedAndStampsCountClaims) {
    OpenPanel();
    panel_->ClaimReward();
    OpenLater(24.0);  // day 2 left unclaimed
    OpenLater(24.0);
    EXPECT_EQ(Day(), 3);
    EXPECT_TRUE(Animated(3));
    EXPECT_FALSE(Animated(2));
    const int bars = game::Wallet::Bars();
    panel_->ClaimReward();
    EXPECT_EQ(game::Wallet::Bars(), bars + 1);
    EXPECT_EQ(store_->GetInt(GameEnums::TotalBar), bars + 1);
    EXPECT_EQ(StampsShown(), 2);
    EXPECT_TRUE(stamps_[1]->Enabled());
    EXPECT_FALSE(stamps_[2]->Enabled());
}

// The clock stands still between the openings, so the flag alone moves the day: 1 to 2 at the
// first start, 2 to 3 at the second.
TEST_F(DailyRewardTest, TestingBeginsANewDayAtEveryStartEvenTheFirst) {
    OpenPanel(/*testing=*/true);
    EXPECT_EQ(Day(), 2);
    OpenPanel(/*testing=*/true);
    EXPECT_EQ(Day(), 3);
    EXPECT_EQ(ClaimDone(), "no");
}

// Days past the table must give Nothing, not fail: the day goes on counting after 14, so 15 and 16
// do occur.
TEST_F(DailyRewardTest, PrizeTableHasFourteenDaysAndNothingBeyond) {
    const std::vector<Prize> expected = {
        {Kind::Coins, 1000}, {Kind::Coins, 2000},  {Kind::Bars, 1},  {Kind::Coins, 3000},      {Kind::Bars, 2},
        {Kind::Coins, 4000}, {Kind::Coins, 5000},  {Kind::Locomotive, 3}, {Kind::Bars, 5},     {Kind::Coins, 6000},
        {Kind::Bars, 10},    {Kind::Coins, 8000},  {Kind::Coins, 10000},  {Kind::Locomotive, 4}};
    for (int day = 1; day <= 14; ++day) EXPECT_EQ(DailyRewardManager::PrizeOfDay(day), expected[day - 1]) << day;
    for (int day : {-1, 0, 15, 16, 100}) EXPECT_EQ(DailyRewardManager::PrizeOfDay(day).kind, Kind::Nothing) << day;
}

// The coins and bars are the change a claim makes, not the totals after it.
struct PayCase {
    int day;
    int coins;
    int bars;
    int locomotive;  ///< newly owned, or -1
};

void PrintTo(const PayCase& c, std::ostream* os) { *os << "day " << c.day; }

class DailyRewardPays : public DailyRewardTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(DailyRewardPays, EveryPrizeKindReachesTheWalletOrTheGarage) {
    const PayCase c = GetParam();
    OpenPanel();
    store_->SetInt(GameEnums::RewardDay, c.day);
    // The day was overwritten after the panel had started, so the panel is told to show the new
    // one before the claim.
    panel_->ShowReward();
    const int coins = game::Wallet::Coins();
    const int bars = game::Wallet::Bars();
    panel_->ClaimReward();
    EXPECT_EQ(game::Wallet::Coins() - coins, c.coins);
    EXPECT_EQ(store_->GetInt(GameEnums::TotalCoins), game::Wallet::Coins());
    EXPECT_EQ(game::Wallet::Bars() - bars, c.bars);
    // One flag per locomotive with "#" between them, so flag n is at character 2n. Locomotive 3
    // sets character 6 and gives 1#0#0#1#0#0#0#0#0.
    std::string record = "1#0#0#0#0#0#0#0#0";
    if (c.locomotive >= 0) record[static_cast<size_t>(2 * c.locomotive)] = '1';
    EXPECT_EQ(store_->GetString("TRAINS"), record);
    EXPECT_EQ(ClaimDone(), "yes");
}

// Day 15 has no prize: a claim there adds nothing to wallet or record, yet is still marked as
// done.
INSTANTIATE_TEST_SUITE_P(Days, DailyRewardPays,
                         ::testing::Values(PayCase{2, 2000, 0, -1}, PayCase{5, 0, 2, -1}, PayCase{8, 0, 0, 3},
                                           PayCase{11, 0, 10, -1}, PayCase{13, 10000, 0, -1},
                                           PayCase{14, 0, 0, 4}, PayCase{15, 0, 0, -1}));

// Nine claims are stored but fourteen stamps are expected, so past day 14 the stamps no longer
// follow the count. The claim mark reads "no" while the button stays hidden, so that mark alone
// does not decide whether a gift is offered.
TEST_F(DailyRewardTest, BeyondDayFourteenAllIsStampedAndNothingIsOffered) {
    OpenPanel();
    store_->SetInt(GameEnums::RewardDay, 14);
    store_->SetInt(GameEnums::RewardCount, 9);
    OpenLater(24.0);
    EXPECT_EQ(Day(), 15);
    EXPECT_EQ(ClaimDone(), "no");
    EXPECT_FALSE(claim_->ActiveSelf());
    EXPECT_FALSE(panel_->IsClaimPending());
    EXPECT_EQ(StampsShown(), 14);
    for (int day = 1; day <= 14; ++day) EXPECT_FALSE(Animated(day)) << day;
    OpenLater(24.0 * 30);
    EXPECT_EQ(Day(), 16);
    EXPECT_FALSE(claim_->ActiveSelf());
}

// The claim button and the text take turns: the text is hidden while a gift waits and shown once
// it is claimed.
TEST_F(DailyRewardTest, WhileNothingWaitsThePanelSaysWhatComesNext) {
    OpenPanel();
    EXPECT_FALSE(next_->GetGameObject().ActiveSelf()) << "the claim button has the place";
    panel_->ClaimReward();
    EXPECT_TRUE(next_->GetGameObject().ActiveSelf());
    EXPECT_EQ(next_->GetText(), "Come back tomorrow for DAY 2");
    OpenLater(24.0);
    EXPECT_FALSE(next_->GetGameObject().ActiveSelf());

    // Day 2 was left unclaimed and the clock does not move, so the reopened panel has a claim
    // waiting, now for day 14.
    store_->SetInt(GameEnums::RewardDay, 14);
    OpenPanel();
    panel_->ClaimReward();
    EXPECT_EQ(next_->GetText(), "All fourteen gifts are yours!");
    OpenLater(24.0);
    EXPECT_TRUE(next_->GetGameObject().ActiveSelf());
    EXPECT_EQ(next_->GetText(), "All fourteen gifts are yours!");
}

TEST_F(DailyRewardTest, PlayDateIsWrittenAsIsoLocalTime) {
    clock_->Set(At("2027-03-05T17:04:09"));
    OpenPanel();
    EXPECT_EQ(store_->GetString("PlayDate"), "2027-03-05T17:04:09");
}

struct DamagedCase {
    const char* stored;
};

// PrintToString puts quotes around the text and escapes unprintable bytes, so even the garbage
// case can be read in a report.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.stored)); }

class DailyRewardDamagedDate : public DailyRewardTest, public ::testing::WithParamInterface<DamagedCase> {};

// The 30 h would have been enough for a new day had the date been readable. Instead the day and
// its claim stay, the start is rewritten, and 23 h plus 1 h from there bring day 2.
TEST_P(DailyRewardDamagedDate, UnreadableTextStartsTheDayNowWithoutSkippingOrGranting) {
    OpenPanel();
    panel_->ClaimReward();
    store_->SetString("PlayDate", GetParam().stored);
    // In place before the reopening, since the message is logged while the panel starts.
    engine::LogCapture log;
    OpenLater(30.0);
    EXPECT_EQ(log.Count("daily reward: cannot read PlayDate"), 1);
    EXPECT_EQ(Day(), 1) << "no day granted";
    EXPECT_EQ(ClaimDone(), "yes");
    EXPECT_EQ(store_->GetString("PlayDate"), clock_->Now().ToIsoText());
    OpenLater(23.0);
    EXPECT_EQ(Day(), 1);
    OpenLater(1.0);
    EXPECT_EQ(Day(), 2) << "counted from the rewrite, and by one step";
}

// One text has the right shape but names a day February never has, so matching the pattern is not
// enough to count as readable.
INSTANTIATE_TEST_SUITE_P(Texts, DailyRewardDamagedDate,
                         ::testing::Values(DamagedCase{""}, DamagedCase{"12/24/2026 9:15:00 AM"},
                                           DamagedCase{"24.12.2026 09:15:00"}, DamagedCase{"2026-02-30T10:00:00"},
                                           DamagedCase{"\xff\xfe garbage"}));

}  // namespace
