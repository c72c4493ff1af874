#pragma once
// A set of the three axes X, Y and Z (position axes or rotation axes).

#include <cstdint>

namespace engine {

enum class Axes : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

constexpr Axes operator|(Axes a, Axes b) { return static_cast<Axes>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b)); }
constexpr Axes operator&(Axes a, Axes b) { return static_cast<Axes>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)); }
constexpr Axes operator~(Axes a) { return static_cast<Axes>(~static_cast<std::uint8_t>(a) & 7u); }
constexpr bool HasAxis(Axes set, Axes axis) { return (set & axis) != Axes::None; }
/// The set holds axis i (0 = X, 1 = Y, 2 = Z).
constexpr bool HasAxisIndex(Axes set, int i) { return (static_cast<std::uint8_t>(set) >> i & 1u) != 0; }

}  // namespace engine
