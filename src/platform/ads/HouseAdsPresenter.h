#pragma once
// How the house-ads backend shows its ads: the seam between its logic (state,
// timers, notifications) and the overlay drawn with the UI widgets. Tests put in
// a recording presenter; the app uses HouseAdsOverlay.

#include "platform/ads/HouseAdKind.h"

namespace engine {

class HouseAdsPresenter {
public:
    virtual ~HouseAdsPresenter() = default;

    /// An ad of `kind` opens and runs for `seconds` of real time.
    virtual void Open(HouseAdKind kind, double seconds) = 0;
    /// The open ad has `secondsLeft` left; called after every tick that advanced it.
    virtual void Progress(HouseAdKind kind, double secondsLeft) = 0;
    /// The open ad closes (its time ran out or the player closed it).
    virtual void Close(HouseAdKind kind) = 0;
    /// The top banner is to be shown.
    virtual void ShowBanner() = 0;
};

}  // namespace engine
