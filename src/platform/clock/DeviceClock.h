#pragma once
// The device clock: the local date and time now. It reads the system's clock
// until a test (or a scripted run) sets it; a set clock stands still until it
// is set again or moved on with Advance. This is calendar time for the game's
// rules that span days; frame timing comes from the engine's FrameClock.

#include <cstdint>
#include <optional>

#include "platform/clock/LocalDateTime.h"

namespace engine {

class DeviceClock {
public:
    /// The local date and time now.
    LocalDateTime Now() const;

    /// From now on Now() gives `now`.
    void Set(const LocalDateTime& now) { fixed_ = now; }
    /// Moves a set clock on by `seconds` (back when negative); a system clock is set first.
    void Advance(int64_t seconds);
    /// Back to the system's clock.
    void UseSystemTime() { fixed_.reset(); }
    bool IsSet() const { return fixed_.has_value(); }

    /// The system's local date and time, whatever was set.
    static LocalDateTime SystemNow();

private:
    std::optional<LocalDateTime> fixed_;
};

}  // namespace engine
