/*
 * Starting is logged once however often it is asked for, while a request to show an ad logs a
 * warning at each call.
 */
#include "platform/ads/NoAdsBackend.h"

#include "platform/core/Log.h"

namespace engine {

void NoAdsBackend::Start(const std::string& /*appKey*/) {
    if (started_) return;
    started_ = true;
    LogInfo("ads: off (no ads will be shown)");
}

void NoAdsBackend::ShowFullScreenAd() { LogWarning("ads: a full-screen ad was asked for, but ads are off"); }

void NoAdsBackend::PlayRewardedVideo() { LogWarning("ads: a rewarded video was asked for, but ads are off"); }

}  // namespace engine
