#pragma once
// The house ads on screen, drawn with the UI widgets over everything else.
//
// A full-screen ad is the panel "HouseAd" (with its close button "AdClose" and
// the count-down text "AdTimer"); a rewarded video is the panel "HouseVideo"
// (with "AdTimer" and the progress bar "AdProgress"). Both live on a canvas of
// their own in the persistent scene, so a scene change under them does not cut
// them short, and both take every touch while they are up. The banner
// "HouseBanner" sits at the top edge of the scene that revealed it, lets touches
// through, and goes with that scene.

#include <string>

#include "platform/ads/HouseAdsPresenter.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class HouseAdsBackend;
class RectTransform;
class Text;

class HouseAdsOverlay final : public HouseAdsPresenter {
public:
    static constexpr const char* kFullScreenAdName = "HouseAd";
    static constexpr const char* kCloseButtonName = "AdClose";
    static constexpr const char* kVideoName = "HouseVideo";
    static constexpr const char* kTimerName = "AdTimer";
    static constexpr const char* kProgressName = "AdProgress";
    static constexpr const char* kBannerName = "HouseBanner";
    /// The banner's size in canvas units, along the top edge's centre (a scene keeps that strip clear).
    static constexpr float kBannerWidth = 468.0f;
    static constexpr float kBannerHeight = 60.0f;
    /// Canvas sort order of the ads: above every game canvas.
    static constexpr int kSortOrder = 1000;

    /// `backend` receives the close button's clicks; both must outlive the overlay.
    /// The full-screen ad and the banner name `gameName`.
    HouseAdsOverlay(Engine& engine, HouseAdsBackend& backend, std::string gameName);

    void Open(HouseAdKind kind, double seconds) override;
    void Progress(HouseAdKind kind, double secondsLeft) override;
    void Close(HouseAdKind kind) override;
    void ShowBanner() override;

    /// Frees the objects of an ad that was closed outside a frame (called once a
    /// frame by HouseAdsSystem).
    void DropClosed();

    /// The open ad's panel ("HouseAd" or "HouseVideo"), or null.
    GameObject* OpenPanel() const;

private:
    void BuildFullScreenAd(GameObject& card);
    void BuildVideo(GameObject& card);
    void ShowTime(HouseAdKind kind, double secondsLeft);

    Engine& engine_;
    HouseAdsBackend& backend_;
    std::string gameName_;
    double seconds_ = 0.0;
    Ref<GameObject> canvas_;
    Ref<GameObject> panel_;
    Ref<Text> timer_;
    Ref<RectTransform> progress_;
    Ref<RectTransform> picture_;
    Ref<GameObject> banner_;
    Ref<GameObject> closed_;  ///< hidden, waiting to be freed
};

}  // namespace engine
