#pragma once
// A local calendar date and time of day to the second, as the device's clock
// shows it (no time zone). Differences are wall-clock differences: 09:15 one
// day to 09:15 the next is 24 hours, whatever daylight saving did in between.
// Text form: ISO-8601 local date and time, "2026-12-24T09:15:00".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   ///< 1 … 12
    int day = 1;     ///< 1 … days in the month
    int hour = 0;    ///< 0 … 23
    int minute = 0;  ///< 0 … 59
    int second = 0;  ///< 0 … 59

    /// "YYYY-MM-DDTHH:MM:SS".
    std::string ToIsoText() const;
    /// Reads exactly the form ToIsoText writes (years 0001 … 9999). Anything else
    /// (other layouts, a time zone, a date that does not exist such as
    /// "2026-02-30", trailing text) gives nothing, with the reason in `error`.
    static std::optional<LocalDateTime> FromIsoText(std::string_view text, std::string* error = nullptr);

    /// Seconds from 0001-01-01T00:00:00 on the wall clock.
    int64_t WallSeconds() const;
    static LocalDateTime FromWallSeconds(int64_t seconds);
    /// This time moved by `seconds` (negative goes back).
    LocalDateTime Plus(int64_t seconds) const { return FromWallSeconds(WallSeconds() + seconds); }
    /// Whole seconds from `earlier` to this time (negative when this is earlier).
    int64_t SecondsSince(const LocalDateTime& earlier) const { return WallSeconds() - earlier.WallSeconds(); }
    /// Whole days from `earlier`, truncated towards zero (23 h is 0, −23 h is 0, 48 h is 2).
    int64_t DaysSince(const LocalDateTime& earlier) const { return SecondsSince(earlier) / 86400; }

    /// True when every field lies in its range (and the day exists in its month).
    bool IsValid() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace engine
