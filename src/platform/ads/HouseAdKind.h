#pragma once

namespace engine {

/// What the house-ads backend has on screen.
enum class HouseAdKind { None, FullScreenAd, RewardedVideo };

}  // namespace engine
