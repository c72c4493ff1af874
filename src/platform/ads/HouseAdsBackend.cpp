/*
 * Keeps one ad slot and its countdown: the two show calls fill the slot through Open, and Tick or
 * an early close empties it through CloseOpenAd. Time and state live here and the presenter is
 * merely told of changes, so an ad runs its course and pays its reward even without one. A request
 * made while the slot is taken is logged and dropped, not queued.
 */
#include "platform/ads/HouseAdsBackend.h"

#include <cctype>
#include <cmath>

#include "platform/ads/HouseAdsPresenter.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

double SanitiseSeconds(double seconds) {
    // Tested first because a NaN compares false with everything: it would pass the negative check
    // below and end each ad on its first tick.
    if (std::isnan(seconds)) {
        LogWarning("ads: the house ads' length is not a number; using the default");
        return HouseAdsBackend::kDefaultAdSeconds;
    }
    return seconds < 0.0 ? 0.0 : seconds;
}

}  // namespace

HouseAdsBackend::HouseAdsBackend(double adSeconds) : adSeconds_(SanitiseSeconds(adSeconds)) {}

bool HouseAdsBackend::IsWellFormedAppKey(const std::string& appKey) {
    if (appKey.size() != 8) return false;
    for (const char c : appKey) {
        // The cast matters: isxdigit is undefined for a negative char.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

void HouseAdsBackend::Start(const std::string& appKey) {
    if (started_) return;
    started_ = true;
    // The key identifies the game; it is checked, never written to the log.
    if (!IsWellFormedAppKey(appKey)) LogWarning("ads: the application key is not 8 hexadecimal characters");
    LogInfo("ads: house ads started");
}

void HouseAdsBackend::ShowFullScreenAd() {
    if (showing_ != HouseAdKind::None) {
        LogWarning("ads: a full-screen ad was asked for while another ad is on screen");
        return;
    }
    Open(HouseAdKind::FullScreenAd);
}

void HouseAdsBackend::PlayRewardedVideo() {
    if (showing_ != HouseAdKind::None) {
        LogWarning("ads: a rewarded video was asked for while another ad is on screen");
        return;
    }
    Open(HouseAdKind::RewardedVideo);
}

void HouseAdsBackend::RevealBanner() {
    if (!bannerPrepared_) {
        LogWarning("ads: the banner was revealed before it was prepared");
        return;
    }
    bannerShown_ = true;
    if (presenter_ != nullptr) presenter_->ShowBanner();
}

void HouseAdsBackend::Open(HouseAdKind kind) {
    showing_ = kind;
    secondsLeft_ = adSeconds_;
    if (presenter_ != nullptr) presenter_->Open(kind, adSeconds_);
}

void HouseAdsBackend::Tick(double realSeconds) {
    if (showing_ == HouseAdKind::None || paused_) return;
    if (realSeconds > 0.0) secondsLeft_ -= realSeconds;
    // The tolerance absorbs rounding left by many small subtractions, which could otherwise hold a
    // finished ad open for one more frame.
    if (secondsLeft_ > 1e-9) {
        if (presenter_ != nullptr) presenter_->Progress(showing_, secondsLeft_);
        return;
    }
    // Remembered here because CloseOpenAd sets showing_ back to None.
    const HouseAdKind finished = showing_;
    CloseOpenAd();
    if (finished == HouseAdKind::RewardedVideo) {
        // Closed first, so a listener finds the service ready again.
        ++videosRewarded_;
        SendVideoRewarded();
    }
}

void HouseAdsBackend::CloseFullScreenAd() {
    if (showing_ != HouseAdKind::FullScreenAd) return;
    CloseOpenAd();
}

void HouseAdsBackend::CloseOpenAd() {
    const HouseAdKind kind = showing_;
    // The slot is emptied before the presenter is called, so a query made from its Close already
    // sees no ad.
    showing_ = HouseAdKind::None;
    secondsLeft_ = 0.0;
    if (presenter_ != nullptr) presenter_->Close(kind);
}

}  // namespace engine
