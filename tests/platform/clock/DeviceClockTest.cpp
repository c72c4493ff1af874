/*
 * Checks ISO text parsing and wall-clock arithmetic on LocalDateTime, then the DeviceClock that
 * hands such values out. The At helper turns text into a time for the span and clock tests, so
 * those rest on the parser tested first. A DeviceClock follows the system time until Set is
 * called, then holds that value until Advance moves it or UseSystemTime lets it go.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/clock/DeviceClock.h"
#include "platform/clock/LocalDateTime.h"

namespace {

using engine::DeviceClock;
using engine::LocalDateTime;

// Unreadable text is recorded as a failure, but the caller carries on with a default value instead
// of reading an empty optional.
LocalDateTime At(const char* iso) {
    const auto t = LocalDateTime::FromIsoText(iso);
    EXPECT_TRUE(t.has_value()) << iso;
    return t.value_or(LocalDateTime{});
}

TEST(LocalDateTimeTest, IsoTextRoundTrips) {
    const LocalDateTime t{2026, 12, 24, 9, 15, 0};
    EXPECT_EQ(t.ToIsoText(), "2026-12-24T09:15:00");
    const auto back = LocalDateTime::FromIsoText("2026-12-24T09:15:00");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
    // The ends of the accepted range, years 1 to 9999, and a leap day. Four-digit padding has to
    // survive the round trip, as in "0001".
    for (const char* text : {"0001-01-01T00:00:00", "2024-02-29T23:59:59", "9999-12-31T23:59:59"}) {
        const auto parsed = LocalDateTime::FromIsoText(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToIsoText(), text);
    }
}

TEST(LocalDateTimeTest, UnreadableTextFailsWithAReason) {
    // The format is exact: a "T" between date and time, seconds present, no zone suffix and no
    // sign. Fields are checked against the calendar too, so 29 February fails in 2026, which is
    // not a leap year, and hour 24 or second 60 is out of range.
    for (const char* text : {"", "garbage", "24.12.2026 09:15:00", "12/24/2026 9:15:00 AM", "2026-12-24 09:15:00",
                             "2026-12-24T09:15", "2026-12-24T09:15:00Z", "2026-12-24T09:15:00+01:00",
                             "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-04-31T00:00:00",
                             "2026-12-24T24:00:00", "2026-12-24T09:60:00", "2026-12-24T09:15:60",
                             "0000-01-01T00:00:00", "2026-1a-24T09:15:00", "+026-12-24T09:15:00"}) {
        std::string error;
        EXPECT_FALSE(LocalDateTime::FromIsoText(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

struct SpanCase {
    const char* from;
    const char* to;
    int64_t seconds;
    int64_t days;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }

class LocalDateTimeSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(LocalDateTimeSpanTest, WallClockDifferences) {
    const SpanCase c = GetParam();
    EXPECT_EQ(At(c.to).SecondsSince(At(c.from)), c.seconds);
    EXPECT_EQ(At(c.to).DaysSince(At(c.from)), c.days);
    // Plus must undo SecondsSince, for negative spans as well.
    EXPECT_EQ(At(c.from).Plus(c.seconds), At(c.to));
}

// Days are whole spans of 86400 s cut towards zero, not changes of date. One second across New
// Year gives 0 days, and 23 hours back is -82800 s, which also gives 0 and not -1. The last case
// crosses a leap February: 1 + 31 + 29 = 61 days.
INSTANTIATE_TEST_SUITE_P(
    Spans, LocalDateTimeSpanTest,
    ::testing::Values(SpanCase{"2026-12-24T09:15:00", "2026-12-24T09:15:00", 0, 0},
                      SpanCase{"2026-12-24T09:15:00", "2026-12-25T08:15:00", 23 * 3600, 0},
                      SpanCase{"2026-12-24T09:15:00", "2026-12-25T09:15:00", 86400, 1},
                      SpanCase{"2026-12-24T09:15:00", "2026-12-27T10:00:00", 3 * 86400 + 45 * 60, 3},
                      SpanCase{"2026-12-24T09:15:00", "2026-12-23T10:15:00", -23 * 3600, 0},
                      SpanCase{"2026-12-24T09:15:00", "2026-12-22T09:15:00", -2 * 86400, -2},
                      SpanCase{"2026-12-31T23:59:59", "2027-01-01T00:00:00", 1, 0},
                      SpanCase{"2028-02-28T12:00:00", "2028-03-01T12:00:00", 2 * 86400, 2},
                      SpanCase{"2027-02-28T12:00:00", "2027-03-01T12:00:00", 86400, 1},
                      SpanCase{"1999-12-31T00:00:00", "2000-03-01T00:00:00", 61 * 86400, 61}));

TEST(DeviceClockTest, ReadsTheSystemClockUntilSet) {
    DeviceClock clock;
    EXPECT_FALSE(clock.IsSet());
    // Read before clock.Now(), so that the difference below cannot be negative unless the system
    // clock is set back in between. The upper limit of 5 s leaves room for a slow machine.
    const LocalDateTime before = DeviceClock::SystemNow();
    const LocalDateTime now = clock.Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now.SecondsSince(before), 0);
    EXPECT_LE(now.SecondsSince(before), 5);
}

TEST(DeviceClockTest, SetClockStandsStillAndAdvancesWhenTold) {
    DeviceClock clock;
    clock.Set(At("2026-12-24T09:15:00"));
    EXPECT_TRUE(clock.IsSet());
    EXPECT_EQ(clock.Now().ToIsoText(), "2026-12-24T09:15:00");
    // The second reading shows that a set clock does not run on between calls.
    EXPECT_EQ(clock.Now().ToIsoText(), "2026-12-24T09:15:00");
    clock.Advance(24 * 3600);
    EXPECT_EQ(clock.Now().ToIsoText(), "2026-12-25T09:15:00");
    clock.Advance(-48 * 3600);
    EXPECT_EQ(clock.Now().ToIsoText(), "2026-12-23T09:15:00");
    clock.UseSystemTime();
    EXPECT_FALSE(clock.IsSet());
    EXPECT_LE(clock.Now().SecondsSince(DeviceClock::SystemNow()), 1);
}

}  // namespace
