#pragma once
// The garage's controller. It keeps the garage display in step with the
// selected locomotive (GameEnums::i_CurrentTrainSelected) and the ownership
// record, receives every garage button through one handler (each acts
// kButtonDelay seconds after the press), pulls the garage camera towards the
// selected locomotive's viewpoint, buys locomotives through the game manager,
// counts rewarded videos towards unlocking them, and runs the garage's side
// offers: the banner, the rate-us and share pop-ups at their visit cadence, the
// offer button, the free-coins pop-up, the channel reward and the download-now
// tile.
//
// Scene data fills the public fields before the garage starts; the pop-ups
// start inactive. `_Target[i]` is meant to be the same scene point as exhibit
// i's front-view point, so that the controller's pull and the camera's own pull
// agree.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GarageLink.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SelectionTrainScript;
class TrainSelectionCamera;

class TrainSelectionHandler : public engine::Component, public GarageLink {
public:
    /// Seconds between a button's press and its action.
    static constexpr double kButtonDelay = 0.25;
    /// Seconds a purchase shows (the lock opening, the card's "in your shed")
    /// before PLAY takes BUY's place.
    static constexpr double kPurchaseShowSeconds = 0.75;
    /// Seconds between showing the lock routine's start and showing the lock picture.
    static constexpr double kLockDelay = 0.1;
    /// Rate of the pull towards the selected viewpoint, per second.
    static constexpr float kCameraPull = 3.0f;
    /// Seconds between preparing the banner and revealing it.
    static constexpr double kBannerDelay = 2.0;
    /// The rate-us and share pop-ups come at visits divisible by this.
    static constexpr std::int32_t kPopUpCadence = 3;
    /// Coins of the one-time channel reward and of each download-now tap.
    static constexpr std::int32_t kChannelReward = 7000;
    static constexpr std::int32_t kDownloadReward = 5000;
    /// Coins paid by a rewarded video watched from the free-coins pop-up.
    static constexpr std::int32_t kFreeCoinsVideoReward = 1000;
    /// Driving levels made playable by the share reward.
    static constexpr std::int32_t kSharedLevels = 11;
    /// Rate message shown until the remote configuration brings one.
    static constexpr const char* kBuiltInRateText = "If you like our game, Please Rate Us to improve!";

    /// Cache of the Instance accessor; empty once its handler is destroyed.
    static engine::Ref<TrainSelectionHandler> _instance;

    // ---- scene data: browsing and buying ----
    engine::Ref<TrainSelectionCamera> camRef;
    /// One exhibit per locomotive, in garage order (nine, as the ownership record).
    std::vector<engine::Ref<SelectionTrainScript>> trainSelectRef;
    /// Price in coins of each locomotive, same order.
    std::vector<std::int32_t> trainPrice;
    /// Whether one finger may drag the camera (read by the camera).
    bool isCamRotation = false;
    engine::Ref<engine::Button> leftArrow;
    engine::Ref<engine::Button> rightArrow;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Button> playBtn;
    /// Lock picture over a locomotive that is not owned.
    engine::Ref<engine::Image> lockTexture;
    /// The not-enough-coins panel that a failed purchase slides in and out.
    engine::Ref<engine::GameObject> NEC;
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Text> trainCost;
    engine::Ref<engine::Text> videoad_count_text;
    /// Balance last shown by the per-frame coin check.
    std::int32_t tempTotalCoins = 0;
    /// The group of the video-count text and its watch button.
    engine::Ref<engine::GameObject> videoCountOBJ;
    /// The camera's viewpoint for each locomotive, same order.
    std::vector<engine::Ref<engine::GameObject>> _Target;
    /// The selected locomotive is owned (set by the display refresh).
    bool isPlayBtnEnable = false;

    // ---- scene data: pop-ups and rewards ----
    engine::Ref<engine::GameObject> RewardPopUp;
    engine::Ref<engine::GameObject> SharePopUp;
    engine::Ref<engine::GameObject> RateUsPopUp;
    engine::Ref<engine::GameObject> OfferButton;
    engine::Ref<engine::Text> rateme_text;
    /// The download-now tile (may be empty).
    engine::Ref<engine::Image> donwloadNowImageSprite;
    engine::Ref<engine::GameObject> youtubeBTN;

    ~TrainSelectionHandler() override;

    /// `_instance`, or when that is empty the first active handler in the loaded
    /// scenes of the current engine (stored); null outside the garage.
    static TrainSelectionHandler* Instance();

    /// The display refresh: balance, ownership, lock picture, play and buy
    /// buttons, price, arrows and the video count of the selected locomotive.
    void ResetData() override;
    engine::GameObject* NotEnoughCoinsPanel() const override { return NEC.Get(); }

    /// The one handler of the garage buttons: acts on `name` kButtonDelay seconds
    /// later (two presses act twice). BUY buys the locomotive the card showed at
    /// the tap, whatever an arrow tapped just before has selected since. Unknown
    /// names do nothing.
    void OnClick(const std::string& name);
    /// What a button string does, at once, on the selected locomotive.
    void OnClickComplete(const std::string& name);
    /// The device's back key: closes the open pop-up (rate-us, share or free
    /// coins) as its own close button does; with none open, does what BACK does.
    void OnBackKey();
    /// Refreshes the display and turns camera dragging off.
    void OnButtonClickForTrainChange();
    /// Turns camera dragging on (bound to the garage's drag area).
    void enableCameraTouched();
    /// Shows the selected locomotive's video count; the group only while it is not owned.
    void CheckVideoAdCount();
    /// Counts one watched video for the selected locomotive; the last one makes it owned.
    void GetRewardAd();
    /// The watch-video button: plays a rewarded video when one is ready; once it
    /// has played it counts for the locomotive selected now.
    void WatchVideoForUnlock();
    /// Sets the scene the loading screen loads next to `nextLevelLoad`, waits
    /// `levelTime` seconds, then loads `levelName`.
    engine::Routine RequestToLoadNextScene(double levelTime, std::string levelName, std::string nextLevelLoad);
    /// The neighbour reset: puts the front-view points of the selected
    /// locomotive's neighbours back in place.
    void ResetToOriginalPos();
    /// The channel button: pays the one-time channel reward, opens the maker's
    /// channel and hides the button for good.
    void goToYouTubeChannel();
    /// The download-now tile: pays kDownloadReward and opens the download-now
    /// link when the configuration has brought one.
    void GoToDownload();
    /// Reveals the banner prepared at start-up.
    void ShowBanner();

    /// OnClick(text), ResetData, OnButtonClickForTrainChange, enableCameraTouched,
    /// CheckVideoAdCount, GetRewardAd, WatchVideoForUnlock, ResetToOriginalPos,
    /// goToYouTubeChannel, GoToDownload, ShowBanner.
    const engine::OperationTable* Operations() const override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class PendingVideo { None, Unlock, Coins };

    /// Every step of the garage start-up, in order (run again by "ShareFB").
    void RunStartUp();
    void FirstVisitValues();
    void VisitCadence();
    void ShowRateText();
    void ShowDownloadPicture();
    void ShareTrainStep();
    /// The camera follows a new selection: its anchor and look-at point become the
    /// selected exhibit's, and the neighbours' points go back in place.
    void FollowSelection();
    void CountWatchedVideo(int index);
    void OnVideoRewarded();
    void PlayRewardedVideo(PendingVideo purpose);
    void TotalCoinInfo();
    void PullCamera();
    bool IsOwned(int index) const;
    engine::Routine ieOnClick(std::string name, int shown);
    /// What a button string does; `shown` is the locomotive the card showed at the tap.
    void Act(const std::string& name, int shown);
    /// Buys locomotive `index`; a purchase that went through holds PLAY back
    /// until it has shown.
    void Buy(int index);
    engine::Routine iePurchaseShown();
    engine::Routine ieRequestToLockTexture();
    void OpenLink(const std::string& url, const char* what);

    PendingVideo pendingVideo_ = PendingVideo::None;
    /// PLAY waits while a purchase shows.
    bool holdPlay_ = false;
    int pendingTrain_ = -1;
    int rewardListener_ = 0;
};

}  // namespace game
