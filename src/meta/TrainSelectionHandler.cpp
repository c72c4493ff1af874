/*
 * Runs the garage screen: shows one locomotive at a time with its price, lock and buttons, and
 * handles purchases, rewarded videos, pop-ups and leaving the scene. The selection is the static
 * GameEnums::i_CurrentTrainSelected. A button's name goes through OnClick, a short delay and then
 * Act, which changes the selection, the save data or the scene. ResetData redraws the card and
 * FollowSelection re-aims the camera, so code that changes the selection here must call them;
 * Update refreshes only the coin text and the camera's position. Video rewards return through a
 * listener that Start adds and OnDestroy removes.
 */
#include "meta/TrainSelectionHandler.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "core/AdsGateway.h"
#include "core/GAME_STATE.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SceneNames.h"
#include "core/TrainOwnershipRecord.h"
#include "core/Wallet.h"
#include "meta/SelectionTrainScript.h"
#include "meta/TrainSelectionCamera.h"
#include "online/ReadXML.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace game {

// Set by Awake and again by Start; Instance() fills it by a scene search when it is empty.
engine::Ref<TrainSelectionHandler> TrainSelectionHandler::_instance;

namespace {

const engine::ProcessReset kResetInstance([] { TrainSelectionHandler::_instance.Reset(); });

/// "FbTrainShareBtn" values: the menu asked for the next locomotive; the garage has done it.
constexpr std::int32_t kShareTrainRequested = 1;
constexpr std::int32_t kShareTrainDone = 2;

// A reference that is not set is skipped, so optional widgets need no checks at the call sites.
// Only the branch for T is compiled, so a GameObject is switched directly and any other widget
// through the object it sits on.
template <typename T>
void Show(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            w->SetActive(shown);
        } else {
            w->GetGameObject().SetActive(shown);
        }
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// The remote configuration's texts and links; empty until it has been read.
std::string RemoteRateText() { return ReadXML::rateme_text.value_or(std::string()); }
// Empty is not the same as "0": the rate button's unlock in Act depends on that difference.
std::string RemoteRateId() { return ReadXML::rateme_id.value_or(std::string()); }
std::string RemoteDownloadLink() { return ReadXML::downloadNow_gotolink.value_or(std::string()); }

}  // namespace

TrainSelectionHandler::~TrainSelectionHandler() = default;

// Returns the cached handler while it lives, otherwise searches the current engine's scenes and
// caches the result. A failed search caches null, so the next call searches again; without a
// current engine the result is null.
TrainSelectionHandler* TrainSelectionHandler::Instance() {
    if (TrainSelectionHandler* live = _instance.Get()) return live;
    TrainSelectionHandler* found = nullptr;
    if (engine::Engine* e = engine::Engine::Current()) found = e->Scenes().FindObjectOfType<TrainSelectionHandler>();
    _instance.Reset(found);
    return found;
}

void TrainSelectionHandler::Awake() { _instance.Reset(this); }

void TrainSelectionHandler::OnEnable() {
    ResetData();
    isCamRotation = false;
}

void TrainSelectionHandler::Start() {
    _instance.Reset(this);
    // Zero means that no listener is registered; the check keeps one reward from being handled
    // twice.
    if (rewardListener_ == 0) {
        rewardListener_ = AdsGateway::onVideoRewarded.AddListener([this] { OnVideoRewarded(); }, this);
    }
    // Start-up may move the selection (ShareTrainStep), so it has to run before the card and the
    // camera are set from it.
    RunStartUp();
    // A game manager that started in this same frame has only now read the
    // record: show what it holds, and point the camera at the selection.
    ResetData();
    FollowSelection();
}

void TrainSelectionHandler::OnDestroy() {
    // The listener's callback uses this object, so it must be gone before the object is.
    if (rewardListener_ != 0) AdsGateway::onVideoRewarded.RemoveListener(rewardListener_);
    rewardListener_ = 0;
}

// ---- start-up ----

void TrainSelectionHandler::RunStartUp() {
    // Runs at Start and again after a share on Facebook, so each step has to tolerate a repeat.
    // FirstVisitValues comes before ShareDone and PageCount are used, so that both have their
    // first values by then.
    AdsGateway::prepareTopBanner();
    Invoke("ShowBanner", kBannerDelay, [this] { ShowBanner(); });
    const SaveData& save = SaveData::Of(GetEngine());
    if (save.Get(SaveKeys::isSubscribed) == 1) Show(youtubeBTN, false);
    FirstVisitValues();
    if (save.Get(SaveKeys::ShareDone) == 1) Show(OfferButton, false);
    VisitCadence();
    ShowRateText();
    ShowDownloadPicture();
    ShareTrainStep();
}

// The presence of RateDone, not its value, marks a record that has been set up, because 0 is a
// valid value there. The writes form one action, so RateDone is not stored without the others,
// which would make later visits skip them.
void TrainSelectionHandler::FirstVisitValues() {
    SaveData& save = SaveData::Of(GetEngine());
    if (save.Has(SaveKeys::RateDone)) return;
    const SaveData::Action firstVisit(save);
    save.ResetToFirst(SaveKeys::RateDone);
    save.ResetToFirst(SaveKeys::ShareDone);
    save.ResetToFirst(SaveKeys::PageCount);
    for (const IntKey& count : SaveKeys::TrainVideoCounts) save.ResetToFirst(count);
}

// Counts this visit and, on multiples of kPopUpCadence, shows at most one pop-up: the rating
// question until it has been answered, after that the share offer until it has been taken. With
// both done the visit is only counted.
void TrainSelectionHandler::VisitCadence() {
    SaveData& save = SaveData::Of(GetEngine());
    const std::int32_t visits = save.Add(SaveKeys::PageCount, 1);
    if (visits % kPopUpCadence != 0) return;
    if (save.Get(SaveKeys::RateDone) == 0) {
        Show(RateUsPopUp, true);
    } else if (save.Get(SaveKeys::ShareDone) == 0) {
        Show(SharePopUp, true);
    }
}

void TrainSelectionHandler::ShowRateText() {
    SetText(rateme_text, RemoteRateText().empty() ? std::string(kBuiltInRateText) : RemoteRateText());
}

void TrainSelectionHandler::ShowDownloadPicture() {
    const GameManager* gm = GameManager::Instance();
    engine::Image* tile = donwloadNowImageSprite.Get();
    if (gm == nullptr || gm->downloadNow_texture == nullptr || tile == nullptr) return;
    // The downloaded picture, cut where the tile's own picture is cut.
    const engine::SpritePtr& current = tile->GetSprite();
    // A tile without a picture has no rectangle or pivot to copy, so it gets the whole texture.
    if (current != nullptr) {
        tile->SetSprite(engine::Sprite::Create(gm->downloadNow_texture, current->Rect(), current->Pivot()));
    } else {
        tile->SetSprite(engine::Sprite::FromTexture(gm->downloadNow_texture));
    }
}

void TrainSelectionHandler::ShareTrainStep() {
    SaveData& save = SaveData::Of(GetEngine());
    // The request is answered once: the value written at the end keeps the next start-up from
    // advancing again.
    if (save.Get(SaveKeys::FbTrainShareBtn) != kShareTrainRequested) return;
    // The locomotive after the current one; after the last comes the first again.
    const int count = std::max<int>(1, static_cast<int>(trainSelectRef.size()));
    // With 5 exhibits, index 4 gives (4 + 1) % 5 = 0. The lower bound of 1 on count avoids a
    // division by zero when the exhibit list is empty.
    GameEnums::i_CurrentTrainSelected = (GameEnums::i_CurrentTrainSelected + 1) % count;
    ResetData();
    isCamRotation = false;
    save.Set(SaveKeys::FbTrainShareBtn, kShareTrainDone);
}

// ---- display ----

bool TrainSelectionHandler::IsOwned(int index) const {
    // Without a game manager, or for an index outside TRAINS, the answer is "not owned", so
    // callers may pass an unchecked index.
    const GameManager* gm = GameManager::Instance();
    return gm != nullptr && index >= 0 && static_cast<size_t>(index) < gm->TRAINS.size() &&
           gm->TRAINS[static_cast<size_t>(index)] == TrainOwnershipRecord::kOwned;
}

// Redraws the whole card from the current selection and the ownership record, and can be called at
// any time. isPlayBtnEnable has to be set before the lock routine starts and the buttons are
// shown, since both use it.
void TrainSelectionHandler::ResetData() {
    const int i = GameEnums::i_CurrentTrainSelected;
    if (GameManager* gm = GameManager::Instance()) {
        SetText(totalCoins, std::to_string(Wallet::Coins()));
        gm->DrivenTrain();  // remembers an owned selection as the one the player drives
    }
    isPlayBtnEnable = IsOwned(i);
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(ieRequestToLockTexture());
    // An owned locomotive's PLAY stays hidden while iePurchaseShown holds it back.
    Show(playBtn, isPlayBtnEnable && !holdPlay_);
    // Index 0 gets no buy button here, even when the record does not mark it as owned.
    Show(buyBtn, i != 0 && !isPlayBtnEnable);
    // An index past the price list leaves the previous price text in place.
    if (i >= 0 && static_cast<size_t>(i) < trainPrice.size()) {
        SetText(trainCost, std::to_string(trainPrice[static_cast<size_t>(i)]));
    }
    Show(leftArrow, i > 0);
    // The size is cast to int before the subtraction, because an unsigned 0 - 2 would wrap to a
    // huge number. With 5 exhibits the arrow shows for indexes 0 to 3.
    Show(rightArrow, i <= static_cast<int>(trainSelectRef.size()) - 2);
    CheckVideoAdCount();
}

// Hides the lock at once and decides only after the delay. It reads isPlayBtnEnable then, not at
// the start, so overlapping runs from quick arrow taps all end on the state of the locomotive
// shown last.
engine::Routine TrainSelectionHandler::ieRequestToLockTexture() {
    Show(lockTexture, false);
    co_await engine::WaitSeconds(kLockDelay);
    Show(lockTexture, !isPlayBtnEnable);
}

// The stored number is the count of videos still to watch: 1 reads "Watch 1 Video to Unlock!", 3
// reads "Watch 3 Videos to Unlock!". The counter is hidden for an owned locomotive. An index
// without a key leaves the display as it was.
void TrainSelectionHandler::CheckVideoAdCount() {
    const int i = GameEnums::i_CurrentTrainSelected;
    if (i < 0 || i >= GameEnums::iTotalTrainsAvalaiable) return;
    const IntKey* key = SaveKeys::TrainVideoCount(i);
    if (key == nullptr) return;
    const std::int32_t count = SaveData::Of(GetEngine()).Get(*key);
    SetText(videoad_count_text, "Watch " + std::to_string(count) + (count == 1 ? " Video" : " Videos") + " to Unlock!");
    Show(videoCountOBJ, !IsOwned(i));
}

// ---- per frame ----

void TrainSelectionHandler::Update() {
    TotalCoinInfo();
    PullCamera();
}

// Compares the balance with the last one seen, so the text and the stored coins are written only
// in frames where it changed, whichever code changed it.
void TrainSelectionHandler::TotalCoinInfo() {
    if (GameManager::Instance() == nullptr) return;
    const std::int32_t balance = Wallet::Coins();
    if (balance == tempTotalCoins) return;
    tempTotalCoins = balance;
    SetText(totalCoins, std::to_string(balance));
    Wallet::StoreCoins();
}

void TrainSelectionHandler::PullCamera() {
    const int i = GameEnums::i_CurrentTrainSelected;
    TrainSelectionCamera* cam = camRef.Get();
    if (cam == nullptr || i < 0 || static_cast<size_t>(i) >= _Target.size()) return;
    const engine::GameObject* viewpoint = _Target[static_cast<size_t>(i)].Get();
    if (viewpoint == nullptr) return;
    engine::Transform& t = cam->GetTransform();
    // The share of the remaining distance covered in this frame. Capped at 1, so after a long
    // frame the camera lands on the viewpoint and does not overshoot it.
    const float f = std::clamp(static_cast<float>(kCameraPull * GetEngine().Clock().DeltaTime()), 0.0f, 1.0f);
    t.SetPosition(glm::mix(t.Position(), viewpoint->GetTransform().Position(), f));
}

// ---- camera ----

void TrainSelectionHandler::FollowSelection() {
    // The exhibit's points become the camera's anchor and look-at target. A missing camera or
    // exhibit skips that part, but the neighbours are still put back below.
    const int i = GameEnums::i_CurrentTrainSelected;
    TrainSelectionCamera* cam = camRef.Get();
    if (cam != nullptr && i >= 0 && static_cast<size_t>(i) < trainSelectRef.size()) {
        if (const SelectionTrainScript* exhibit = trainSelectRef[static_cast<size_t>(i)].Get()) {
            cam->ChangeTrainCamera(exhibit->TrainFrontViewCameraPos.Get(), exhibit->TrainEngineTarget.Get());
        }
    }
    ResetToOriginalPos();
}

// Puts back the camera points of the exhibits beside the selected one, not its own. With 5
// locomotives, index 2 resets 1 and 3, index 0 resets 1, and index 4 resets 3. An arrow step makes
// the exhibit just left a neighbour, so a point dragged there returns to its place.
void TrainSelectionHandler::ResetToOriginalPos() {
    const int i = GameEnums::i_CurrentTrainSelected;
    const int n = GameEnums::iTotalTrainsAvalaiable;
    auto reset = [this](int k) {
        if (k < 0 || static_cast<size_t>(k) >= trainSelectRef.size()) return;
        if (SelectionTrainScript* exhibit = trainSelectRef[static_cast<size_t>(k)].Get()) exhibit->ResetToOriginalPos();
    };
    if (i > 0 && i < n - 1) {
        reset(i - 1);
        reset(i + 1);
    } else if (i == 0) {
        reset(1);
    } else if (i == n - 1) {
        reset(i - 1);
    }
}

// Unlike the arrow buttons in Act, this leaves the camera's anchor unchanged; it only redraws the
// card and clears the camera flag.
void TrainSelectionHandler::OnButtonClickForTrainChange() {
    ResetData();
    isCamRotation = false;
}

// The flag stays set until a selection change or the next OnEnable clears it.
void TrainSelectionHandler::enableCameraTouched() { isCamRotation = true; }

// ---- videos ----

void TrainSelectionHandler::GetRewardAd() { CountWatchedVideo(GameEnums::i_CurrentTrainSelected); }

// Takes one video off the locomotive's count. Going from 2 to 1 only updates the text; going from
// 1 to 0 passes the locomotive to the game manager, and the second CheckVideoAdCount then hides
// the counter if it has become owned.
void TrainSelectionHandler::CountWatchedVideo(int index) {
    if (index < 0 || index >= GameEnums::iTotalTrainsAvalaiable) return;
    const IntKey* key = SaveKeys::TrainVideoCount(index);
    if (key == nullptr) return;
    // The count and the unlock it may bring are one commit.
    const SaveData::Action unlock(GetEngine());
    const std::int32_t left = SaveData::Of(GetEngine()).Add(*key, -1);
    if (left > 0) {
        CheckVideoAdCount();
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentValueToDB(index, GAME_STATE::TRAIN_SELECTION);
    CheckVideoAdCount();
}

void TrainSelectionHandler::WatchVideoForUnlock() {
    const int i = GameEnums::i_CurrentTrainSelected;
    if (IsOwned(i)) return;
    // Remembered because the arrows may change the selection before the reward arrives.
    pendingTrain_ = i;
    PlayRewardedVideo(PendingVideo::Unlock);
}

void TrainSelectionHandler::PlayRewardedVideo(PendingVideo purpose) {
    if (!AdsGateway::rewardedVideoReady()) {
        engine::LogInfo("garage: no rewarded video is ready");
        return;
    }
    // Set before playback starts, so that a reward reported during the call itself already finds
    // its purpose.
    pendingVideo_ = purpose;
    AdsGateway::playRewardedVideo();
}

void TrainSelectionHandler::OnVideoRewarded() {
    // The purpose is cleared as it is read, so a second report for the same video finds None and
    // pays nothing. A reward for a video that was not started here ends the same way.
    const PendingVideo purpose = std::exchange(pendingVideo_, PendingVideo::None);
    switch (purpose) {
        case PendingVideo::Unlock:
            // Counted for the locomotive that was selected when the video started.
            if (IsOwned(pendingTrain_)) {
                engine::LogInfo("garage: locomotive " + std::to_string(pendingTrain_) + " is owned already");
            } else {
                CountWatchedVideo(pendingTrain_);
            }
            break;
        case PendingVideo::Coins:
            Wallet::PayCoins(kFreeCoinsVideoReward);
            break;
        case PendingVideo::None:
            break;
    }
}

// ---- buttons ----

void TrainSelectionHandler::OnClick(const std::string& name) {
    // The selection is taken now, before the delay, so that buying and driving act on the
    // locomotive the player saw when tapping.
    StartCoroutine(ieOnClick(name, GameEnums::i_CurrentTrainSelected));
}

// The name is taken by value: the routine goes on after OnClick has returned, when the caller's
// string may be gone.
engine::Routine TrainSelectionHandler::ieOnClick(std::string name, int shown) {
    co_await engine::WaitSeconds(kButtonDelay);
    Act(name, shown);
}

void TrainSelectionHandler::OnBackKey() {
    // Checked in this order, and only the first open pop-up is closed per key press. The close
    // goes through OnClick, so it has the same delay as a tap on the button; with none open the
    // key acts as BTN_BACK.
    const struct {
        const engine::Ref<engine::GameObject>& popUp;
        const char* close;
    } popUps[] = {{RateUsPopUp, "CloseRate"}, {SharePopUp, "CloseShare"}, {RewardPopUp, "RewardClose"}};
    for (const auto& p : popUps) {
        if (const engine::GameObject* popUp = p.popUp.Get(); popUp != nullptr && popUp->ActiveSelf()) {
            OnClick(p.close);
            return;
        }
    }
    OnClick("BTN_BACK");
}

// Acts at once, without the delay of OnClick, on whatever is selected now.
void TrainSelectionHandler::OnClickComplete(const std::string& name) { Act(name, GameEnums::i_CurrentTrainSelected); }

void TrainSelectionHandler::Buy(int index) {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr || index < 0 || static_cast<size_t>(index) >= trainPrice.size() || IsOwned(index)) return;
    // The request's outcome is read back from the ownership record: if the locomotive is still not
    // owned after the call, the purchase display does not start.
    gm->RequestToBuyTrain(trainPrice[static_cast<size_t>(index)], index, GAME_STATE::TRAIN_SELECTION);
    if (IsOwned(index) && GetGameObject().ActiveInHierarchy()) StartCoroutine(iePurchaseShown());
}

// Shows the new locomotive as owned but without PLAY for kPurchaseShowSeconds. Each change of
// holdPlay_ needs its own ResetData, which is where the flag takes effect.
engine::Routine TrainSelectionHandler::iePurchaseShown() {
    holdPlay_ = true;
    ResetData();
    co_await engine::WaitSeconds(kPurchaseShowSeconds);
    holdPlay_ = false;
    ResetData();
}

void TrainSelectionHandler::Act(const std::string& name, int shown) {
    // A reference to the shared selection, so assigning to i changes it for every user of
    // GameEnums.
    int& i = GameEnums::i_CurrentTrainSelected;
    const int count = static_cast<int>(trainSelectRef.size());
    if (name == "leftArrow") {
        // At the first locomotive the index stays, as it does at the last one for the right arrow;
        // the card and the camera are refreshed all the same.
        if (i >= 1) i -= 1;
        ResetData();
        isCamRotation = false;
        FollowSelection();
    } else if (name == "rightArrow") {
        if (i < count - 1) i += 1;
        ResetData();
        isCamRotation = false;
        FollowSelection();
    } else if (name == "buyBtn") {
        Buy(shown);
    } else if (name == "playBtn") {
        // Drives the locomotive the card showed at the tap (an owned one: PLAY shows only then).
        if (!IsOwned(shown)) return;
        // An arrow tap during the button delay may have moved the selection, so it is set back to
        // the card that was tapped.
        i = shown;
        // The loading scene comes first; the level selection is only noted as the scene to load
        // after it.
        StartCoroutine(RequestToLoadNextScene(0.0, SceneNames::kLoading, SceneNames::kLevelSelection));
    } else if (name == "BTN_BACK" || name == "TEX_COINS_PLUS") {
        StartCoroutine(RequestToLoadNextScene(0.0, SceneNames::kMenu, SceneNames::kMenu));
    } else if (name == "RateUs") {
        const engine::Settings* settings = GetEngine().GetServices().Get<engine::Settings>();
        OpenLink(settings != nullptr ? settings->store_page_url : engine::Settings{}.store_page_url, "store page");
        // Covers the rating mark and the possible unlock below, so both belong to one commit.
        const SaveData::Action rate(GetEngine());
        SaveData::Of(GetEngine()).Set(SaveKeys::RateDone, 1);
        Show(RateUsPopUp, false);
        // Only a configuration that has been read and says "0" brings locomotive 1; one not yet
        // read gives an empty text and no unlock.
        if (RemoteRateId() == "0") {
            if (GameManager* gm = GameManager::Instance()) gm->SetCurrentValueToDB(1, GAME_STATE::TRAIN_SELECTION);
        }
    } else if (name == "CloseRate" || name == "CloseShare") {
        Show(RateUsPopUp, false);
        Show(SharePopUp, false);
    } else if (name == "BTN_Offer") {
        if (SaveData::Of(GetEngine()).Get(SaveKeys::ShareDone) == 0) Show(SharePopUp, true);
    } else if (name == "ShareFB") {
        // The share reward, the garage's start-up that follows it and the unlocked levels are one commit.
        SaveData& save = SaveData::Of(GetEngine());
        const SaveData::Action share(save);
        // Set before RunStartUp, which reads it to hide the offer button and to leave out the
        // share pop-up.
        save.Set(SaveKeys::ShareDone, 1);
        Show(SharePopUp, false);
        RunStartUp();
        save.Set(SaveKeys::UnloackedLevelsCount, kSharedLevels);
    } else if (name == "BTN_FreeCoins") {
        Show(RewardPopUp, true);
    } else if (name == "RewardWatch" || name == "BTN_FREE_CASH") {
        // The "+1000" badge on the free-coins card does what WATCH does.
        PlayRewardedVideo(PendingVideo::Coins);
        // Closes whether or not a video was ready to play.
        Show(RewardPopUp, false);
    } else if (name == "RewardClose") {
        Show(RewardPopUp, false);
    }
    // Every other name: nothing.
}

engine::Routine TrainSelectionHandler::RequestToLoadNextScene(double levelTime, std::string levelName,
                                                              std::string nextLevelLoad) {
    // Set before the load, so the scene that opens can already read where to go next. The names
    // are parameters by value because the routine outlives its caller's strings.
    GameEnums::sSceneToBeLoaded = nextLevelLoad;
    co_await engine::WaitSeconds(levelTime);
    GetEngine().Scenes().LoadScene(levelName);
}

// ---- rewards ----

void TrainSelectionHandler::goToYouTubeChannel() {
    {
        // The reward and its once-only mark are one commit: a kill cannot pay twice.
        SaveData& save = SaveData::Of(GetEngine());
        const SaveData::Action channel(save);
        if (GameManager::Instance() != nullptr) Wallet::PayCoins(kChannelReward);
        save.Set(SaveKeys::isSubscribed, 1);
    }
    // The inner block has ended, so the reward is committed before the browser opens.
    const engine::Settings* settings = GetEngine().GetServices().Get<engine::Settings>();
    OpenLink(settings != nullptr ? settings->channel_url : engine::Settings{}.channel_url, "channel");
    Show(youtubeBTN, false);
}

void TrainSelectionHandler::GoToDownload() {
    Wallet::PayCoins(kDownloadReward);
    const std::string link = RemoteDownloadLink();
    if (link.empty()) {
        engine::LogInfo("garage: no download-now link has been read; nothing to open");
        return;
    }
    OpenLink(link, "download-now link");
}

void TrainSelectionHandler::ShowBanner() { AdsGateway::revealBanner(); }

// Here `what` serves only the log text; without a browser service the call logs a warning and
// returns normally.
void TrainSelectionHandler::OpenLink(const std::string& url, const char* what) {
    engine::Browser* browser = GetEngine().GetServices().Get<engine::Browser>();
    if (browser == nullptr) {
        engine::LogWarning(std::string("garage: no browser to open the ") + what);
        return;
    }
    browser->Open(url);
}

// Maps text names to methods so that they can be called by name; the table is built at the first
// call and shared by all instances. The strings are what a caller matches, so a method renamed in
// C++ should keep its string. OnBackKey, OnClickComplete and Act are not in the table and cannot
// be reached through it.
const engine::OperationTable* TrainSelectionHandler::Operations() const {
    static const engine::OperationTable table =
        std::move(engine::OperationTable::For<TrainSelectionHandler>()
                      .Add("OnClick", &TrainSelectionHandler::OnClick)
                      .Add("ResetData", &TrainSelectionHandler::ResetData)
                      .Add("OnButtonClickForTrainChange", &TrainSelectionHandler::OnButtonClickForTrainChange)
                      .Add("enableCameraTouched", &TrainSelectionHandler::enableCameraTouched)
                      .Add("CheckVideoAdCount", &TrainSelectionHandler::CheckVideoAdCount)
                      .Add("GetRewardAd", &TrainSelectionHandler::GetRewardAd)
                      .Add("WatchVideoForUnlock", &TrainSelectionHandler::WatchVideoForUnlock)
                      .Add("ResetToOriginalPos", &TrainSelectionHandler::ResetToOriginalPos)
                      .Add("goToYouTubeChannel", &TrainSelectionHandler::goToYouTubeChannel)
                      .Add("GoToDownload", &TrainSelectionHandler::GoToDownload)
                      .Add("ShowBanner", &TrainSelectionHandler::ShowBanner))
            .Build();
    return &table;
}

}  // namespace game
