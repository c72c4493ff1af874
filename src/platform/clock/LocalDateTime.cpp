/*
 * Validates local dates and times, reads and writes them as fixed-width text, and converts them to
 * and from a count of seconds. The conversions go through a day number, so moving across months
 * and leap years is plain integer arithmetic. No time zone is involved: every day counts as 86400
 * seconds.
 */
#include "platform/clock/LocalDateTime.h"

#include <cstdio>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last, so month offsets need no
    // leap-year case. May 1 gives (153 * 2 + 2) / 5 = 61, the days of March and April.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Day number of 0001-01-01, subtracted so that WallSeconds is 0 at the start of that day.
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);

/// Reads `count` decimal digits at `pos`; false when any is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // Does no bounds check: the caller must have made sure that pos + count fits in the text.
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<LocalDateTime> Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

bool LocalDateTime::IsValid() const {
    // The month is tested before DaysInMonth uses it as an array index, so keep this order.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string LocalDateTime::ToIsoText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::FromIsoText(std::string_view text, std::string* error) {
    constexpr std::string_view kLayout = "YYYY-MM-DDTHH:MM:SS";
    if (text.size() != kLayout.size()) {
        return Fail(error, "not a local date and time of the form " + std::string(kLayout));
    }
    // Only the separators are compared here; the letters of the layout mark digit slots, which
    // ReadDigits checks below.
    for (size_t i = 0; i < kLayout.size(); ++i) {
        const char want = kLayout[i];
        const bool isDigitSlot = want == 'Y' || want == 'M' || want == 'D' || want == 'H' || want == 'S';
        if (!isDigitSlot && text[i] != want) {
            return Fail(error, "not a local date and time of the form " + std::string(kLayout));
        }
    }
    LocalDateTime t;
    if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) || !ReadDigits(text, 8, 2, t.day) ||
        !ReadDigits(text, 11, 2, t.hour) || !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second)) {
        return Fail(error, "not a local date and time of the form " + std::string(kLayout));
    }
    if (!t.IsValid()) return Fail(error, "no such date or time of day");
    return t;
}

int64_t LocalDateTime::WallSeconds() const {
    const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromWallSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so negative input needs a step back: -1 gives day 0 and rest
    // -1, which becomes day -1 at 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    LocalDateTime t;
    CivilFromDays(days + kEpochDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace engine
