// The garage controller: the display refresh for owned and locked locomotives,
// browsing, buying (with the not-enough-coins panel and the double tap),
// unlocking by videos, the coin check, the visit cadence of the pop-ups, the
// rate, share, channel and download-now rewards, the share-train step, scene
// changes and the camera following the selection.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "meta/GarageFixture.h"
#include "online/ReadXML.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

using garage_test::GarageFixture;
using game::GameEnums;
using game::SaveKeys;
using game::TrainSelectionHandler;

// The ownership record has one field for each of the nine locomotives, split by '#', where 1 means
// owned. Here only the first is. "1#0#1#0#0#0#0#0#0" would add the third, which has index 2.
constexpr const char* kFirstRecord = "1#0#0#0#0#0#0#0#0";

// The tests press buttons in two ways. Click() returns when the press has taken effect, which
// Select() relies on in its loops. A direct OnClick() only begins the press, so tests about delays
// and quick double taps use it and step the frames themselves.
class GarageHandler : public GarageFixture {
protected:
    /// Steps the selection to `index` with the arrows.
    void Select(int index) {
        while (GameEnums::i_CurrentTrainSelected < index) Click("rightArrow");
        while (GameEnums::i_CurrentTrainSelected > index) Click("leftArrow");
        // `index` must lie within 0 to 8. The arrows stop at both ends, so the loops above would
        // never finish for a value outside. A failure here leaves Select() but not the test that
        // called it.
        ASSERT_EQ(GameEnums::i_CurrentTrainSelected, index);
    }
};

TEST_F(GarageHandler, FirstVisitShowsTheOwnedFirstLocomotive) {
    Open();
    // Long enough for the lock picture, which is drawn a tenth of a second after a refresh, so its
    // absence below means something.
    Run(0.2);
    const TrainSelectionHandler& g = *garage_;
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
    EXPECT_TRUE(g.isPlayBtnEnable);
    EXPECT_TRUE(Shown(g.playBtn));
    EXPECT_FALSE(Shown(g.buyBtn));
    EXPECT_FALSE(Shown(g.lockTexture));
    EXPECT_FALSE(Shown(g.videoCountOBJ));
    EXPECT_FALSE(Shown(g.leftArrow));
    EXPECT_TRUE(Shown(g.rightArrow));
    EXPECT_EQ(TextOf(g.totalCoins), "1000");
    EXPECT_EQ(TextOf(g.trainCost), "0");
    EXPECT_EQ(TextOf(g.rateme_text), TrainSelectionHandler::kBuiltInRateText);
    EXPECT_FALSE(g.isCamRotation);
    // The first-visit values, with this start already counted as the second visit.
    EXPECT_EQ(Key("RateDone"), 0);
    EXPECT_EQ(Key("ShareDone"), 0);
    EXPECT_EQ(Key("PageCount"), 2);
    // Videos still to be watched, by locomotive index. The first needs none because it is owned
    // from the start.
    const int counts[] = {0, 3, 5, 7, 9, 11, 13, 15, 18};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Key(SaveKeys::TrainVideoCount(i)->name), counts[i]) << "locomotive " << i;
    EXPECT_FALSE(Shown(g.RateUsPopUp));
    EXPECT_FALSE(Shown(g.SharePopUp));
    EXPECT_TRUE(Shown(g.OfferButton));
    EXPECT_TRUE(Shown(g.youtubeBTN));
}

TEST_F(GarageHandler, TheBannerIsPreparedAtOnceAndRevealedTwoSecondsLater) {
    Open();
    EXPECT_EQ(ads_->bannersPrepared, 1);
    // 1.9 s and then 2.1 s lie on either side of the two-second mark.
    Run(1.9);
    EXPECT_EQ(ads_->bannersRevealed, 0);
    Run(0.2);
    EXPECT_EQ(ads_->bannersRevealed, 1);
}

TEST_F(GarageHandler, ALockedLocomotiveShowsItsVideosPriceAndLockAfterATenthOfASecond) {
    Open();
    garage_->OnClick("rightArrow");
    Run(0.2);
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0) << "buttons act 0.25 s after the press";
    // 0.27 s after the press the arrow has acted, at 0.25 s, but only about 0.02 s of the lock's
    // tenth of a second have gone. That is the short gap in which the lock must be hidden.
    Run(0.07);
    const TrainSelectionHandler& g = *garage_;
    ASSERT_EQ(GameEnums::i_CurrentTrainSelected, 1);
    EXPECT_FALSE(Shown(g.lockTexture)) << "hidden at once by the refresh";
    EXPECT_EQ(TextOf(g.videoad_count_text), "Watch 3 Videos to Unlock!");
    EXPECT_TRUE(Shown(g.videoCountOBJ));
    EXPECT_TRUE(Shown(g.buyBtn));
    EXPECT_FALSE(Shown(g.playBtn));
    EXPECT_EQ(TextOf(g.trainCost), std::to_string(Price(1)));
    EXPECT_TRUE(Shown(g.leftArrow));
    EXPECT_TRUE(Shown(g.rightArrow));
    // Now 0.39 s after the press, beyond the 0.25 + 0.1 s at which the lock appears.
    Run(0.12);
    EXPECT_TRUE(Shown(g.lockTexture));
}

TEST_F(GarageHandler, TheArrowsStopAtBothEnds) {
    Open();
    Click("leftArrow");
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
    // The last of the nine locomotives, so the right arrow is hidden, and a press on it must not
    // move the selection.
    Select(8);
    EXPECT_FALSE(Shown(garage_->rightArrow));
    EXPECT_TRUE(Shown(garage_->leftArrow));
    EXPECT_EQ(TextOf(garage_->videoad_count_text), "Watch 18 Videos to Unlock!");
    Click("rightArrow");
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 8);
}

TEST_F(GarageHandler, ThreeCountedVideosMakeTheSecondLocomotiveOwned) {
    Open();
    Select(1);
    // The reward is called directly, without playing a video. The count goes from 3 to 2 to 1,
    // where the text turns to the singular "Video", and ownership is not recorded until it reaches
    // 0.
    garage_->GetRewardAd();
    garage_->GetRewardAd();
    EXPECT_EQ(TextOf(garage_->videoad_count_text), "Watch 1 Video to Unlock!");
    EXPECT_EQ(Record(), kFirstRecord);
    garage_->GetRewardAd();
    // Gives the lock picture time to appear, so that its absence below shows that the locomotive
    // counts as owned.
    Run(0.2);
    EXPECT_EQ(Key("Train2_video_count"), 0);
    EXPECT_EQ(Record(), "1#1#0#0#0#0#0#0#0");
    EXPECT_TRUE(Shown(garage_->playBtn));
    EXPECT_FALSE(Shown(garage_->buyBtn));
    EXPECT_FALSE(Shown(garage_->videoCountOBJ));
    EXPECT_FALSE(Shown(garage_->lockTexture));
    EXPECT_EQ(Manager().totalCoins, 1000) << "unlocking by videos costs nothing";
}

TEST_F(GarageHandler, AWatchedVideoCountsForTheLocomotiveSelectedWhenItStarted) {
    Open();
    Select(1);
    // Selection 1 is noted when the video starts. The stored names count from 1, so it is
    // "Train2_video_count" that falls from 3 to 2, while the count of the locomotive now on screen
    // stays at 5.
    garage_->WatchVideoForUnlock();
    EXPECT_EQ(ads_->played, 1);
    Click("rightArrow");  // the player browses on while the video plays
    ads_->Finish();
    EXPECT_EQ(Key("Train2_video_count"), 2);
    EXPECT_EQ(Key("Train3_video_count"), 5);
    EXPECT_EQ(TextOf(garage_->videoad_count_text), "Watch 5 Videos to Unlock!");
    // A reward the garage did not ask for counts for nothing.
    ads_->playing = true;
    ads_->Finish();
    EXPECT_EQ(Key("Train2_video_count"), 2);
    EXPECT_EQ(Key("Train3_video_count"), 5);
    EXPECT_EQ(Manager().totalCoins, 1000);
}

TEST_F(GarageHandler, WithoutAReadyVideoTheWatchButtonsPlayAndPayNothing) {
    // With no video ready, nothing is played, so neither the count of 3 nor the 1000 coins may
    // change.
    ads_->ready = false;
    Open();
    Select(1);
    garage_->WatchVideoForUnlock();
    Click("BTN_FreeCoins");
    Click("RewardWatch");
    EXPECT_EQ(ads_->played, 0);
    EXPECT_FALSE(Shown(garage_->RewardPopUp)) << "the pop-up closes all the same";
    EXPECT_EQ(Key("Train2_video_count"), 3);
    EXPECT_EQ(Manager().totalCoins, 1000);
}

TEST_F(GarageHandler, TheFreeCoinsVideoPaysAThousandOnceItHasPlayed) {
    Open();
    Click("BTN_FreeCoins");
    EXPECT_TRUE(Shown(garage_->RewardPopUp));
    Click("RewardWatch");
    EXPECT_FALSE(Shown(garage_->RewardPopUp));
    EXPECT_EQ(ads_->played, 1);
    EXPECT_EQ(Manager().totalCoins, 1000) << "nothing before the video has played";
    ads_->Finish();
    // One frame lets the coin check carry the new balance to the store and the display.
    Frames(1);
    EXPECT_EQ(Manager().totalCoins, 2000);
    EXPECT_EQ(Key("TotalCoins"), 2000);
    EXPECT_EQ(TextOf(garage_->totalCoins), "2000");
    Click("BTN_FreeCoins");
    Click("RewardClose");
    EXPECT_FALSE(Shown(garage_->RewardPopUp));
    // The "+1000" badge on the card plays the video too.
    Click("BTN_FreeCoins");
    Click("BTN_FREE_CASH");
    EXPECT_FALSE(Shown(garage_->RewardPopUp));
    EXPECT_EQ(ads_->played, 2);
    ads_->Finish();
    Frames(1);
    EXPECT_EQ(Manager().totalCoins, 3000);
}

TEST_F(GarageHandler, ACoinChangeElsewhereIsShownAndStoredWithinOneFrame) {
    Open();
    // The balance is changed without telling the garage. Within a frame the text, the stored value
    // and `tempTotalCoins` must all follow it to 1250.
    Manager().totalCoins += 250;  // a payer that changes the balance in memory only
    Frames(1);
    EXPECT_EQ(TextOf(garage_->totalCoins), "1250");
    EXPECT_EQ(Key("TotalCoins"), 1250);
    EXPECT_EQ(garage_->tempTotalCoins, 1250);
}

TEST_F(GarageHandler, BuyingWithEnoughCoinsPaysOnceEvenForADoubleTap) {
    // The balance has to be stored before Open(), since the price is later taken from these 5000
    // coins.
    store_->SetInt("TotalCoins", 5000);
    Open();
    Select(2);
    garage_->OnClick("buyBtn");
    // Three frames are 0.05 s, well inside the 0.25 s before a press acts, so both taps are
    // pending together.
    Frames(3);
    garage_->OnClick("buyBtn");  // the second tap lands before the first has acted
    Run(0.5);
    EXPECT_FALSE(Shown(garage_->playBtn)) << "PLAY waits while the purchase shows";
    // About 1.15 s after the first tap the purchase is over and PLAY is back. Had both taps paid,
    // the balance would be lower by a second Price(2).
    Run(0.6);
    EXPECT_EQ(Manager().totalCoins, 5000 - Price(2));
    EXPECT_EQ(Key("TotalCoins"), 5000 - Price(2));
    EXPECT_EQ(Record(), "1#0#1#0#0#0#0#0#0");
    EXPECT_TRUE(Shown(garage_->playBtn));
    EXPECT_FALSE(Shown(garage_->buyBtn));
    EXPECT_FALSE(Shown(garage_->lockTexture));
    EXPECT_EQ(TextOf(garage_->totalCoins), std::to_string(5000 - Price(2)));
}

TEST_F(GarageHandler, BuyTappedRightAfterAnArrowBuysTheLocomotiveTheCardShowed) {
    store_->SetInt("TotalCoins", 10000);
    Open();
    Select(1);
    garage_->OnClick("rightArrow");
    // After 0.05 s the arrow press has not acted yet, so the buy tap belongs to locomotive 1
    // although the selection reaches 2 before the checks. The price and the ownership mark must
    // both be those of locomotive 1.
    Frames(3);
    garage_->OnClick("buyBtn");  // the card still shows locomotive 1
    Run(0.5);
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 2);
    EXPECT_EQ(Manager().totalCoins, 10000 - Price(1));
    EXPECT_EQ(Record(), "1#1#0#0#0#0#0#0#0");
    EXPECT_TRUE(Shown(garage_->buyBtn)) << "the card now shows locomotive 2, not yet owned";
}

TEST_F(GarageHandler, PlayTappedRightAfterAnArrowDrivesTheLocomotiveTheCardShowed) {
    Open();
    garage_->OnClick("rightArrow");
    Frames(3);
    garage_->OnClick("playBtn");  // the card still shows the owned locomotive 0
    Run(0.5);
    // Here the selection must end at 0, because the level is driven with the selected locomotive.
    // The arrow press may not carry it on to 1, which is not owned.
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 0);
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "LevelSelection");
}

TEST_F(GarageHandler, ALookAtALocomotiveNotOwnedKeepsTheOneThePlayerDrives) {
    // Owned are 0 and 2. The driven locomotive follows the selection to 2, stays there while 3 is
    // only looked at, and moves again when the owned 0 is chosen.
    store_->SetString("TRAINS", "1#0#1#0#0#0#0#0#0");
    Open();
    Select(2);
    EXPECT_EQ(Manager().DrivenTrain(), 2);
    Select(3);
    EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 3);
    EXPECT_EQ(Manager().DrivenTrain(), 2) << "locomotive 3 is not owned";
    Select(0);
    EXPECT_EQ(Manager().DrivenTrain(), 0);
}

TEST_F(GarageHandler, TooFewCoinsSlideTheNotEnoughCoinsPanelAndChangeNothing) {
    Open();
    // Price(3) is above the 1000 coins at hand, so the purchase must fail without touching the
    // balance, its stored copy or the record.
    Select(3);
    Click("buyBtn");
    EXPECT_EQ(Manager().totalCoins, 1000);
    EXPECT_EQ(Key("TotalCoins"), 1000);
    EXPECT_EQ(Record(), kFirstRecord);
    Run(2.25);  // 2.3 s after the purchase: shown, resting
    EXPECT_NEAR(panel_->GetTransform().Position().y, game::GameManager::kPanelShownY, 1e-3);
    // By now the panel has slid back to its hidden height by itself, with no button pressed.
    Run(2.5);
    EXPECT_NEAR(panel_->GetTransform().Position().y, game::GameManager::kPanelHiddenY, 1e-3);
    EXPECT_TRUE(Shown(garage_->buyBtn));
}

TEST_F(GarageHandler, PopUpsComeAtEveryThirdVisitRateFirstThenShare) {
    struct Visit {
        int pageCount;
        bool rate;
        bool share;
        const char* then;  ///< button pressed after the visit's checks ("" for none)
    };
    // A pop-up is due when the page count divides by 3. At 3 the rate pop-up is only closed, so it
    // returns at 6. There it is answered, and the share pop-up gets the turn at 9.
    const Visit visits[] = {
        {2, false, false, ""},
        {3, true, false, "CloseRate"},  // dismissed: it comes back
        {4, false, false, ""},
        {5, false, false, ""},
        {6, true, false, "RateUs"},     // rated: the share pop-up takes its turn
        {7, false, false, ""},
        {8, false, false, ""},
        {9, false, true, "CloseShare"},
    };
    Open();
    for (const Visit& v : visits) {
        SCOPED_TRACE("visit with PageCount " + std::to_string(v.pageCount));
        // Open() gives the count 2 for the first row, and the Reopen() at the end of each round
        // adds 1 for the next.
        EXPECT_EQ(Key("PageCount"), v.pageCount);
        EXPECT_EQ(Shown(garage_->RateUsPopUp), v.rate);
        EXPECT_EQ(Shown(garage_->SharePopUp), v.share);
        if (*v.then != '\0') {
            Click(v.then);
            EXPECT_FALSE(Shown(garage_->RateUsPopUp));
            EXPECT_FALSE(Shown(garage_->SharePopUp));
        }
        Reopen();
    }
}

TEST_F(GarageHandler, RatingOpensTheStorePageAndUnlocksTheSecondLocomotiveOnlyInUnlockMode0) {
    struct Case {
        std::optional<std::string> unlockmode;  ///< the configuration's value; none: not read
        const char* record;
    };
    // Only the value "0" unlocks the second locomotive. "1" and a configuration that was not read
    // both leave the record alone.
    const Case cases[] = {{"0", "1#1#0#0#0#0#0#0#0"}, {"1", kFirstRecord}, {std::nullopt, kFirstRecord}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockmode.value_or("no configuration"));
        store_->Load({});  // a first garage visit again, the first locomotive owned
        store_->SetString("TRAINS", kFirstRecord);
        browser_->Clear();
        GameEnums::i_CurrentTrainSelected = 0;
        settings_->store_page_url = "https://store.example/trainsim";
        game::ReadXML::rateme_id = c.unlockmode;
        // The store has just been replaced, so the manager reads its values again. Otherwise it
        // would keep those of the case before.
        Manager().GetCurrentValueFromDB();
        Open();
        // Open() counts as visit 2 and this as visit 3, the first at which the rate pop-up is due.
        Reopen();
        ASSERT_TRUE(Shown(garage_->RateUsPopUp));
        Click("RateUs");
        EXPECT_EQ(browser_->Opened(), std::vector<std::string>{"https://store.example/trainsim"});
        EXPECT_EQ(Key("RateDone"), 1);
        EXPECT_FALSE(Shown(garage_->RateUsPopUp));
        EXPECT_EQ(Record(), c.record);
    }
}

TEST_F(GarageHandler, ADownloadLinkThatIsNotHttpIsRefusedButTheTapStillPays) {
    game::ReadXML::downloadNow_gotolink = "file:///etc/passwd";
    Open();
    garage_->GoToDownload();
    EXPECT_TRUE(browser_->Opened().empty());
    EXPECT_EQ(browser_->Refused(), std::vector<std::string>{"file:///etc/passwd"});
    // 1000 + 5000: the payment does not depend on the link being opened.
    EXPECT_EQ(Manager().totalCoins, 6000);
}

TEST_F(GarageHandler, SharingUnlocksEveryLevelHidesTheOfferAndCountsAVisit) {
    // A value below the full count, so that the 11 found after sharing can only come from the
    // reward.
    store_->SetInt("UnloackedLevelsCount", 3);
    Open();
    Click("BTN_Offer");
    ASSERT_TRUE(Shown(garage_->SharePopUp));
    Click("ShareFB");
    EXPECT_EQ(Key("ShareDone"), 1);
    EXPECT_EQ(Key("UnloackedLevelsCount"), 11);
    // The count goes from 2 to 3 because sharing runs the start-up again. That is also why the
    // rate pop-up shows up right after it.
    EXPECT_EQ(Key("PageCount"), 3);
    EXPECT_FALSE(Shown(garage_->OfferButton));
    EXPECT_FALSE(Shown(garage_->SharePopUp));
    EXPECT_TRUE(Shown(garage_->RateUsPopUp)) << "the start-up ran again, at a visit divisible by 3";
    EXPECT_TRUE(browser_->Opened().empty()) << "nothing is posted anywhere";
    Click("CloseRate");
    // The press is sent although the button is hidden, to show that the handler itself refuses a
    // second share.
    Click("BTN_Offer");
    EXPECT_FALSE(Shown(garage_->SharePopUp)) << "shared once: the offer is gone";
    Reopen();
    EXPECT_FALSE(Shown(garage_->OfferButton));
}

TEST_F(GarageHandler, TheChannelRewardIsPaidOnceAcrossRestarts) {
    settings_->channel_url = "https://video.example/maker";
    Open();
    garage_->goToYouTubeChannel();
    // 1000 + 7000 for the visit to the channel. The flag in the store, and not only the hidden
    // button, is what makes the payment happen once.
    EXPECT_EQ(Manager().totalCoins, 8000);
    EXPECT_EQ(Key("TotalCoins"), 8000);
    EXPECT_EQ(Key("isSubscribed"), 1);
    EXPECT_FALSE(Shown(garage_->youtubeBTN));
    EXPECT_EQ(browser_->Opened(), std::vector<std::string>{"https://video.example/maker"});
    // The button stays hidden after a restart because "isSubscribed" is read back from the store.
    Reopen();
    EXPECT_FALSE(Shown(garage_->youtubeBTN));
}

TEST_F(GarageHandler, EachDownloadTapPaysAndWithoutALinkOpensNothing) {
    Open();
    for (int tap = 1; tap <= 3; ++tap) garage_->GoToDownload();
    EXPECT_EQ(Manager().totalCoins, 1000 + 3 * 5000);
    EXPECT_EQ(Key("TotalCoins"), 16000);
    EXPECT_TRUE(browser_->Opened().empty());
    // Both lists are empty, so a missing link never reaches the browser. It is not the same as a
    // link that is refused.
    EXPECT_TRUE(browser_->Refused().empty());
}

TEST_F(GarageHandler, TheConfigurationGivesTheRateTextTheUnlockAndTheDownloadLink) {
    settings_->store_page_url = "https://store.example/trainsim";
    // The configuration is filled in before Open(), which puts the rate text on display.
    game::ReadXML::rateme_text = "Rate the trains!";
    game::ReadXML::rateme_id = "0";
    game::ReadXML::downloadNow_gotolink = "https://promo.example/download";
    Open();
    EXPECT_EQ(TextOf(garage_->rateme_text), "Rate the trains!");
    garage_->GoToDownload();
    EXPECT_EQ(browser_->Opened(), std::vector<std::string>{"https://promo.example/download"});
    Reopen();
    ASSERT_TRUE(Shown(garage_->RateUsPopUp));
    Click("RateUs");
    EXPECT_EQ(Record(), "1#1#0#0#0#0#0#0#0");  // "unlockmode" 0: rating unlocked the second locomotive
}

TEST_F(GarageHandler, TheDownloadedPictureIsCutWhereTheTilesOwnPictureIs) {
    // Four bytes for each of the 256 x 128 pixels, which is the size the pixel buffer needs.
    auto downloaded = std::make_shared<engine::Texture>(256, 128, std::vector<std::uint8_t>(256 * 128 * 4, 90));
    Manager().downloadNow_texture = downloaded;
    Open();
    const engine::SpritePtr& picture = garage_->donwloadNowImageSprite->GetSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTexture(), downloaded);
    // The downloaded texture takes the place of the tile's own, but the rectangle and the pivot of
    // the tile's picture are kept.
    EXPECT_EQ(picture->Rect(), TileRect());
    EXPECT_EQ(picture->Pivot(), TilePivot());
}

TEST_F(GarageHandler, TheShareTrainStepOpensOnTheNextLocomotiveOnce) {
    struct Case {
        int selected;
        int opensOn;
    };
    // The step moves on by one and wraps after the last of the nine: 0 gives 1, 3 gives 4 and 8
    // gives 0.
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{8, 0}}) {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        store_->SetInt("FbTrainShareBtn", 1);
        GameEnums::i_CurrentTrainSelected = c.selected;
        Open();
        EXPECT_EQ(GameEnums::i_CurrentTrainSelected, c.opensOn);
        // Going from 1 to 2 marks the step as done. The Reopen() below therefore leaves the
        // selection where it is.
        EXPECT_EQ(Key("FbTrainShareBtn"), 2);
        EXPECT_EQ(Shown(garage_->leftArrow), c.opensOn > 0);
        Reopen();
        EXPECT_EQ(GameEnums::i_CurrentTrainSelected, c.opensOn) << "only once";
    }
}

TEST_F(GarageHandler, PlayLeadsThroughLoadingToLevelSelectionAndBackLeadsToTheMenu) {
    struct Case {
        const char* button;
        const char* scene;
        const char* next;
    };
    for (const Case c : {Case{"playBtn", "Loading", "LevelSelection"}, Case{"BTN_BACK", "Menu", "Menu"},
                         Case{"TEX_COINS_PLUS", "Menu", "Menu"}}) {
        SCOPED_TRACE(c.button);
        // Each case opens the garage anew, because the press before it has left for another scene.
        Open();
        Click(c.button);
        // PLAY passes through Loading, so the scene and the target differ. The other two buttons
        // go to the menu directly.
        EXPECT_EQ(engine_.Scenes().ActiveSceneName(), c.scene);
        EXPECT_EQ(GameEnums::sSceneToBeLoaded, c.next);
    }
}

TEST_F(GarageHandler, TheCameraFollowsTheSelectionAndTheNeighboursGoBackInPlace) {
    Open();
    EXPECT_EQ(camera_->_Target.Get(), exhibits_[0]->TrainFrontViewCameraPos.Get());
    EXPECT_EQ(camera_->target.Get(), exhibits_[0]->TrainEngineTarget.Get());
    // A drag has moved the first locomotive's point; choosing the second puts it back.
    exhibits_[0]->TrainFrontViewCameraPos->GetTransform().SetLocalPosition(engine::Vec3(3.0f, 4.0f, 12.0f));
    Click("rightArrow");
    // (1, 1, 12) is the place this point had before the drag. Choosing a locomotive puts the
    // points beside it back, so the next look at them starts from there.
    EXPECT_EQ(exhibits_[0]->TrainFrontViewCameraPos->GetTransform().LocalPosition(), engine::Vec3(1.0f, 1.0f, 12.0f));
    EXPECT_EQ(camera_->_Target.Get(), exhibits_[1]->TrainFrontViewCameraPos.Get());
    EXPECT_EQ(camera_->target.Get(), exhibits_[1]->TrainEngineTarget.Get());
    // The limits are checked after the arrow press, so they have to suit the newly chosen exhibit.
    EXPECT_FLOAT_EQ(camera_->xLowerLimit, -1.0f);
    EXPECT_FLOAT_EQ(camera_->xHigherLimit, 3.0f);
    EXPECT_FLOAT_EQ(camera_->yHigherLimit, 4.0f);
    // Both pulls lead the camera to the selected viewpoint.
    Run(5.0);
    // The viewpoint is read after the run and in world space, as the camera's position is.
    const engine::Vec3 viewpoint = exhibits_[1]->TrainFrontViewCameraPos->GetTransform().Position();
    EXPECT_LT(glm::length(camera_->GetTransform().Position() - viewpoint), 0.01f);
}

TEST_F(GarageHandler, TheNeighbourResetTouchesOnlyTheNeighbours) {
    struct Case {
        int selected;
        std::vector<int> reset;
    };
    // Both ends have a single neighbour: 0 resets only 1, and 8 resets only 7. In the middle, 4
    // resets 3 and 5 but not itself.
    const Case cases[] = {{0, {1}}, {4, {3, 5}}, {8, {7}}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        // All nine points are moved away first, so one found back at (1, 1, 12) was put there by
        // this call.
        for (auto* exhibit : exhibits_) exhibit->TrainFrontViewCameraPos->GetTransform().SetLocalPosition(engine::Vec3(9.0f));
        // The selection is set directly and no arrow is pressed, so no other reset can mix with
        // the one under test.
        GameEnums::i_CurrentTrainSelected = c.selected;
        garage_->ResetToOriginalPos();
        for (int k = 0; k < 9; ++k) {
            const bool wasReset = exhibits_[static_cast<size_t>(k)]->TrainFrontViewCameraPos->GetTransform().LocalPosition() ==
                                  engine::Vec3(1.0f, 1.0f, 12.0f);
            const bool expected = std::find(c.reset.begin(), c.reset.end(), k) != c.reset.end();
            EXPECT_EQ(wasReset, expected) << "exhibit " << k;
        }
    }
}

}  // namespace
