// The driving levels' records: a completion keeps the more stars and the shorter
// time (with its recording) in one commit, a worse run changes nothing, the
// stars of every level add up, and the times read as the card shows them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DrivingRecords.h"
#include "core/SaveData.h"
#include "core/SaveKeys.h"
#include "platform/store/MemoryStore.h"

using namespace game;

namespace {

// Each test gets a new in-memory store, so no record carries over to the next. `save` is built
// from `*store` and members are built in declaration order, so `store` must stay declared above
// it.
struct DrivingRecordsTest : ::testing::Test {
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    SaveData save{*store};
};

TEST_F(DrivingRecordsTest, TheFirstCompletionIsKeptWholeInOneCommit) {
    const int before = store->Commits();
    const DrivingRecords::Improvement better = DrivingRecords::Record(save, 3, {2, 101500}, "run A");
    EXPECT_TRUE(better.stars);
    EXPECT_TRUE(better.time);
    // Stars, time and recording must land together; saving them one by one would raise the count
    // by more than one.
    EXPECT_EQ(store->Commits(), before + 1);
    EXPECT_EQ(store->GetInt("DrivingStars3"), 2);
    EXPECT_EQ(store->GetInt("DrivingBestTime3"), 101500);
    EXPECT_EQ(store->GetString("DrivingBestRun3"), "run A");
    const DrivingResult best = DrivingRecords::Best(save, 3);
    EXPECT_EQ(best.stars, 2);
    EXPECT_EQ(best.milliseconds, 101500);
}

struct LaterRun {
    const char* name;
    DrivingResult run;
    bool betterStars;
    bool betterTime;
};

class DrivingRecordsLaterRun : public DrivingRecordsTest, public ::testing::WithParamInterface<LaterRun> {};

// Each case starts from 2 stars, 90000 ms and the recording "first". Stars and time are judged
// apart, so the kept record can mix two runs: FasterFewerStars leaves 2 stars beside 85000 ms.
TEST_P(DrivingRecordsLaterRun, KeepsWhatItBetteredAndNothingElse) {
    DrivingRecords::Record(save, 1, {2, 90000}, "first");
    const LaterRun& c = GetParam();
    const int before = store->Commits();
    const DrivingRecords::Improvement better = DrivingRecords::Record(save, 1, c.run, "later");
    EXPECT_EQ(better.stars, c.betterStars);
    EXPECT_EQ(better.time, c.betterTime);
    // A run that betters nothing must not commit at all.
    EXPECT_EQ(store->Commits(), before + (better.Any() ? 1 : 0));
    EXPECT_EQ(store->GetInt("DrivingStars1"), c.betterStars ? c.run.stars : 2);
    EXPECT_EQ(store->GetInt("DrivingBestTime1"), c.betterTime ? c.run.milliseconds : 90000);
    // The recording follows the time, not the stars: MoreStarsSlower stores 3 stars but still
    // keeps "first".
    EXPECT_EQ(store->GetString("DrivingBestRun1"), c.betterTime ? "later" : "first") << "the recording is the fastest run's";
}

// A tie is no improvement, which TheSameAgain pins down.
const LaterRun kLaterRuns[] = {
    {"WorseInBoth", {1, 120000}, false, false},
    {"TheSameAgain", {2, 90000}, false, false},
    {"MoreStarsSlower", {3, 95000}, true, false},
    {"FasterFewerStars", {1, 85000}, false, true},
    {"BetterInBoth", {3, 80000}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Runs, DrivingRecordsLaterRun, ::testing::ValuesIn(kLaterRuns),
                         [](const ::testing::TestParamInfo<LaterRun>& info) { return std::string(info.param.name); });

TEST_F(DrivingRecordsTest, StarsStayWithinOneToThreeAndUnknownLevelsAreLeftAlone) {
    DrivingRecords::Record(save, 2, {7, 60000}, "run");
    EXPECT_EQ(store->GetInt("DrivingStars2"), 3);
    DrivingRecords::Record(save, 5, {1, 70000}, "run");
    // 7 stars were stored as 3, and level 5 adds 1.
    EXPECT_EQ(DrivingRecords::TotalStars(save), 4);
    const int before = store->Commits();
    // Levels 12 and 0 are refused even with a result that would beat any other here.
    EXPECT_FALSE(DrivingRecords::Record(save, 12, {3, 1000}, "run").Any());
    EXPECT_FALSE(DrivingRecords::Record(save, 0, {3, 1000}, "run").Any());
    EXPECT_EQ(store->Commits(), before);
    EXPECT_EQ(DrivingRecords::TotalStars(save), 4);
    EXPECT_FALSE(DrivingRecords::Best(save, 4).Completed());
}

TEST(RunTimeText, ReadsMinutesSecondsAndTenths) {
    const struct {
        std::int32_t ms;
        const char* text;
    } cases[] = {{0, "00:00.0"}, {99, "00:00.0"}, {72399, "01:12.3"}, {600000, "10:00.0"}, {-5, "00:00.0"},
                 {6000000, "100:00.0"}};
    // Tenths are cut off, not rounded: 72399 ms is 1 min 12 s and 399 ms, so ".3". Negative times
    // read as zero, and minutes may outgrow two digits.
    for (const auto& c : cases) EXPECT_EQ(FormatRunTime(c.ms), c.text) << c.ms;
    EXPECT_EQ(RunMilliseconds(72.34), 72340);
    EXPECT_EQ(RunMilliseconds(-1.0), 0);
    // Seconds too large for a 32-bit millisecond count stop at its maximum instead of overflowing.
    EXPECT_EQ(RunMilliseconds(1e12), 2147483647);
}

}  // namespace
