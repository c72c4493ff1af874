/*
 * Converts the system time to local calendar fields, unless a fixed time is set, which then takes
 * its place.
 */
#include "platform/clock/DeviceClock.h"

#include <ctime>

namespace engine {

LocalDateTime DeviceClock::SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    return t;
}

LocalDateTime DeviceClock::Now() const { return fixed_ ? *fixed_ : SystemNow(); }

// Going through Now() means a running clock is frozen at the current time plus `seconds`.
void DeviceClock::Advance(int64_t seconds) { fixed_ = Now().Plus(seconds); }

}  // namespace engine
