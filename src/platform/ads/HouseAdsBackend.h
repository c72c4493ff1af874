#pragma once
// The game's own local ads (the default backend): always ready while nothing is
// on screen. A full-screen ad stays up for `adSeconds` of real time or until the
// player closes it; a rewarded "video" runs for `adSeconds` of real time, then
// closes and sends OnVideoRewarded once. Real (unscaled) time is used so that an
// ad shown while the game is frozen (time scale 0, a pop-up open) still ends;
// the clock is held while the app is in the background (NotifyPause(true)).
//
// The backend does no drawing itself: it tells its presenter what to show. Tick
// is called once a frame by HouseAdsSystem (or by a test).

#include "platform/ads/AdsService.h"
#include "platform/ads/HouseAdKind.h"

namespace engine {

class HouseAdsPresenter;

class HouseAdsBackend final : public AdsService {
public:
    static constexpr double kDefaultAdSeconds = 5.0;

    /// `adSeconds`: how long an ad or video runs; a negative value counts as 0 and
    /// a value that is not a number as the default (logged).
    explicit HouseAdsBackend(double adSeconds = kDefaultAdSeconds);

    /// The presenter that shows the ads (not owned; null shows nothing). Must
    /// outlive the backend or be replaced before it goes.
    void SetPresenter(HouseAdsPresenter* presenter) { presenter_ = presenter; }

    void Start(const std::string& appKey) override;
    void NotifyPause(bool paused) override { paused_ = paused; }
    void PrepareFullScreenAd() override { ++prepareCount_; }
    bool FullScreenAdReady() const override { return showing_ == HouseAdKind::None; }
    void ShowFullScreenAd() override;
    bool RewardedVideoReady() const override { return showing_ == HouseAdKind::None; }
    void PlayRewardedVideo() override;
    void PrepareTopBanner() override { bannerPrepared_ = true; }
    void RevealBanner() override;

    /// Advances the open ad by `realSeconds` of real time; nothing happens while
    /// paused or when no ad is open. An ad whose time is up closes here (a video
    /// then sends its reward).
    void Tick(double realSeconds);
    /// The player closed the full-screen ad early (its close button). A rewarded
    /// video cannot be closed early; the call is then ignored.
    void CloseFullScreenAd();

    HouseAdKind Showing() const { return showing_; }
    /// Real seconds left of the open ad (0 when none is open).
    double SecondsLeft() const { return showing_ == HouseAdKind::None ? 0.0 : secondsLeft_; }
    double AdSeconds() const { return adSeconds_; }
    bool IsStarted() const { return started_; }
    bool IsPaused() const { return paused_; }
    int PrepareCount() const { return prepareCount_; }
    bool BannerPrepared() const { return bannerPrepared_; }
    bool BannerShown() const { return bannerShown_; }
    /// Rewarded videos completed (rewards sent) so far.
    int VideosRewarded() const { return videosRewarded_; }

    /// True for an application key of exactly 8 hexadecimal characters.
    static bool IsWellFormedAppKey(const std::string& appKey);

private:
    void Open(HouseAdKind kind);
    void CloseOpenAd();

    HouseAdsPresenter* presenter_ = nullptr;
    double adSeconds_;
    HouseAdKind showing_ = HouseAdKind::None;
    double secondsLeft_ = 0.0;
    bool started_ = false;
    bool paused_ = false;
    bool bannerPrepared_ = false;
    bool bannerShown_ = false;
    int prepareCount_ = 0;
    int videosRewarded_ = 0;
};

}  // namespace engine
