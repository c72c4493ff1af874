#pragma once
// The ads backend of --no-ads: never ready, shows nothing, never rewards.

#include "platform/ads/AdsService.h"

namespace engine {

class NoAdsBackend final : public AdsService {
public:
    void Start(const std::string& appKey) override;
    void NotifyPause(bool /*paused*/) override {}
    void PrepareFullScreenAd() override {}
    bool FullScreenAdReady() const override { return false; }
    void ShowFullScreenAd() override;
    bool RewardedVideoReady() const override { return false; }
    void PlayRewardedVideo() override;
    void PrepareTopBanner() override {}
    void RevealBanner() override {}

    bool IsStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace engine
