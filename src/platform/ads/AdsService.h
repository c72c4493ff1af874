#pragma once
// The advertising service as the game sees it: full-screen ads, rewarded videos
// and a top banner. Registered in the engine's services (Services::Set<AdsService>)
// by the app; the game reaches it only through its ads gateway. Every call is made
// on the main loop. Backends: NoAdsBackend (never ready) and HouseAdsBackend
// (the game's own local ads).

#include <string>

#include "platform/ads/AdsNotification.h"

namespace engine {

class AdsService {
public:
    virtual ~AdsService() = default;

    /// Initialises the service for the application `appKey`; later calls are harmless.
    virtual void Start(const std::string& appKey) = 0;
    /// The app went to the background (true) or came back (false).
    virtual void NotifyPause(bool paused) = 0;

    /// Begins fetching a full-screen ad; no result.
    virtual void PrepareFullScreenAd() = 0;
    /// True only if ShowFullScreenAd can show one now.
    virtual bool FullScreenAdReady() const = 0;
    /// Shows a full-screen ad over the game; does nothing when none is ready.
    virtual void ShowFullScreenAd() = 0;

    /// True only if PlayRewardedVideo can play one now.
    virtual bool RewardedVideoReady() const = 0;
    /// Plays a rewarded video; once it has run to its end, OnVideoRewarded is sent
    /// once. Does nothing when none is ready.
    virtual void PlayRewardedVideo() = 0;

    /// Prepares a banner of the standard size at the top edge of the screen.
    virtual void PrepareTopBanner() = 0;
    /// Shows the prepared banner.
    virtual void RevealBanner() = 0;

    /// Sent once per completed rewarded video.
    AdsNotification& OnVideoRewarded() { return videoRewarded_; }

protected:
    void SendVideoRewarded() { videoRewarded_.Send(); }

private:
    AdsNotification videoRewarded_;
};

}  // namespace engine
