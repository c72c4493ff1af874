#pragma once
// The measures of a toy train's cars on the board (table units), shared by the
// train templates that build them and the rules that work out a train's length.

namespace game::ToyCars {

/// Distance between the middles of two cars of a train.
inline constexpr float kSpacing = 1.6f;
/// A car body's length.
inline constexpr float kLength = 1.3f;

}  // namespace game::ToyCars
