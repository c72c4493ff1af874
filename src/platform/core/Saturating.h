#pragma once
// Arithmetic on the stored 32-bit integers (balances, counters) that stops at the
// type's limits instead of wrapping: a balance of 2147483000 plus 1000 coins is
// 2147483647, never a negative number.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

/// `value` held to the 32-bit range.
constexpr std::int32_t SaturateToInt32(std::int64_t value) {
    return value > kInt32Max ? kInt32Max : (value < kInt32Min ? kInt32Min : static_cast<std::int32_t>(value));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

/// `value` rounded toward zero and held to the 32-bit range; NaN gives 0.
inline std::int32_t SaturatingToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(kInt32Max)) return kInt32Max;
    if (value <= static_cast<double>(kInt32Min)) return kInt32Min;
    return static_cast<std::int32_t>(value);
}

}  // namespace engine
