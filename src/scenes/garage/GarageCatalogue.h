#pragma once
// What the garage offers of each locomotive: its price, and the figures of its
// card (top speed and pulling power) worked out from the physics tuning the
// driving levels give that locomotive.

#include <cstdint>
#include <string>

namespace game::GarageCatalogue {

/// Locomotives in the garage.
inline constexpr int kCount = 9;

/// Price in coins of locomotive `index` (0 … 8); 0 for the first, which every
/// player owns, rising with the index. A completed driving level pays 1000.
std::int32_t Price(int index);

/// Top speed of locomotive `index` on the driving level's speed read-out: the
/// read-out factor × the whole m/s of its wheels' radius (m) × their
/// angular-velocity limit (rad/s).
int TopSpeedReadout(int index);
/// Its pull at full throttle in kilonewtons: every driven wheel's torque at full
/// lever (N·m) over the wheel's radius (m).
int PullingKiloNewtons(int index);

/// "TOP SPEED 160" and "PULLING 200 kN": the card's two lines for locomotive `index`.
std::string TopSpeedText(int index);
std::string PullingText(int index);

}  // namespace game::GarageCatalogue
