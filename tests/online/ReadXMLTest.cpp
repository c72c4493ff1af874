// The remote configuration in the menu: the reading rules, the pop-ups and
// their timing, the pictures' hand-over, and the offline fall-back to the
// local copy. The network is the scripted client; its delays are unscaled
// seconds of the engine's clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "online/OnlineFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Log.h"
#include "platform/xml/XmlDocument.h"
#include "support/TestPictures.h"

namespace {

using engine::ScriptedHttpClient;
using game::ReadXML;

// Document() names other picture addresses, and no test here gives those a route. Tests built on
// Document() therefore check which addresses were read, while tests that need a picture to arrive
// use these two.
constexpr const char* kCrossUrl = "https://pics.test/cross.png";
constexpr const char* kDownloadUrl = "https://pics.test/download.png";

/// A document with a "promo" entry and this game's "g5" entry, root id `gameid`.
std::string Document(const std::string& gameid) {
    // The two entries differ in pictures and link, so an expected value shows which entry it came
    // from. The rate text, the unlock mode and the download-now values stand in "g5" alone.
    return "<zelkor gameid=\"" + gameid +
           "\">"
           "<promo crossimagep=\"https://pics.test/promo-p.png\" crossimagel=\"https://pics.test/promo-l.png\""
           " crosslinkto=\"https://promo.test/self\"/>"
           "<g5 imagep=\"https://pics.test/g5-p.png\" imagel=\"https://pics.test/g5-l.png\" linkto=\"https://promo.test/g5\""
           " ratetext=\"Rate the trains!\" unlockmode=\"0\" downloadnow=\"https://pics.test/dl.png\""
           " downloadnow_goto=\"https://promo.test/download\"/>"
           "</zelkor>";
}

// Adds scripted replies to the fixture's menu. Routes go in before OpenMenu, because the start-up
// sequence begins as soon as the scene loads.
class ReadXMLTest : public OnlineFixture {
protected:
    void ServeDocument(const std::string& text, double delay = 0.0) {
        // The reply's fields are status, body, error text and delay in seconds. A later Route for
        // the same address replaces the earlier one, which the failure tests rely on.
        scripted_->Route(kDocumentUrl, {200, text, "", delay});
    }
    // The default 128x64 differs from the 64x32 placeholder, so a sprite's size tells which of the
    // two is on show.
    void ServePicture(const std::string& url, double delay, int width = 128, int height = 64) {
        scripted_->Route(url, {200, test_support::PngBytes(width, height, 30, 120, 220), "", delay});
    }
    /// The usual document: cross-promotion and download-now pictures at kCrossUrl and kDownloadUrl.
    void ServeUsualDocument(double pictureDelay) {
        // Root id 9 is not this game's 5, so the "g5" entry supplies the picture and the link.
        ServeDocument("<zelkor gameid=\"9\"><g5 imagel=\"" + std::string(kCrossUrl) +
                      "\" linkto=\"https://promo.test/g5\" ratetext=\"Rate the trains!\" unlockmode=\"0\""
                      " downloadnow=\"" + kDownloadUrl + "\" downloadnow_goto=\"https://promo.test/download\"/></zelkor>");
        ServePicture(kCrossUrl, pictureDelay);
        // Served at the placeholder's own size, because the download-now tile is cut at that size.
        ServePicture(kDownloadUrl, pictureDelay, kPlaceholderWidth, kPlaceholderHeight);
    }
};

// ---- Reading rules -------------------------------------------------------

struct ReadingCase {
    // Becomes the test's name through the generator at the end of the table, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    std::string document;
    int gameId;
    bool portrait;
    // Expected fields afterwards ("old…" are the values before the run).
    const char* crossPromoImage;
    // For the four shared fields, an old value expected here means that the reading stopped before
    // it reached that field.
    const char* crossPromoLink;
    const char* ratemeText;
    const char* ratemeId;
    const char* downloadnowLink;
    const char* gotoLink;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ReadingRules : public ReadXMLTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingRules, FillTheFieldsAsTheTableSays) {
    const ReadingCase& c = GetParam();
    // The shared fields are static, so they can be filled before a menu exists. Recognisable old
    // values let the table tell "left alone" from "overwritten".
    ReadXML::crossPromoLink = "https://old.test/link";
    ReadXML::rateme_text = "old text";
    ReadXML::rateme_id = "old id";
    ReadXML::downloadNow_gotolink = "https://old.test/goto";
    // BuildMenu copies the id and the orientation into ReadXML while the scene loads, so both must
    // be set before OpenMenu.
    gameId_ = c.gameId;
    isPortrait_ = c.portrait;
    ServeDocument(c.document);
    OpenMenu();
    Frames(5);
    EXPECT_EQ(readXml_->crossPromoImage, c.crossPromoImage);
    EXPECT_EQ(ReadXML::crossPromoLink.value_or("<none>"), c.crossPromoLink);
    EXPECT_EQ(ReadXML::rateme_text.value_or("<none>"), c.ratemeText);
    EXPECT_EQ(ReadXML::rateme_id.value_or("<none>"), c.ratemeId);
    EXPECT_EQ(readXml_->downloadnow_link, c.downloadnowLink);
    EXPECT_EQ(ReadXML::downloadNow_gotolink.value_or("<none>"), c.gotoLink);
    // The loaders asked for exactly the picture addresses that were read.
    std::vector<std::string> pictures(scripted_->Requested().begin() + 1, scripted_->Requested().end());
    // The first request was the document's and is skipped above. Order matters: cross-promotion
    // first, then download-now. An address that was not read still appears as an empty text, as in
    // the "Malformed" row, which expects two of them.
    EXPECT_EQ(pictures, (std::vector<std::string>{c.crossPromoImage, c.downloadnowLink}));
}

// The root id is compared as text: "5" equals game 5 and selects "promo" for picture and link,
// while "05" does not and falls to "g5". Fields are read in the order picture, link, rate text,
// unlock mode, download-now picture, its link. "MissingAttributeStopsTheReading" lacks unlockmode,
// so the id stays "old id" and the download-now address after it is not taken, although the
// document has one.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadingRules,
    ::testing::Values(
        ReadingCase{"OwnIdTakesThePromoEntry", Document("5"), 5, false, "https://pics.test/promo-l.png",
                    "https://promo.test/self", "Rate the trains!", "0", "https://pics.test/dl.png",
                    "https://promo.test/download"},
        ReadingCase{"OwnIdPortrait", Document("5"), 5, true, "https://pics.test/promo-p.png", "https://promo.test/self",
                    "Rate the trains!", "0", "https://pics.test/dl.png", "https://promo.test/download"},
        ReadingCase{"LeadingZeroIsAnotherId", Document("05"), 5, false, "https://pics.test/g5-l.png",
                    "https://promo.test/g5", "Rate the trains!", "0", "https://pics.test/dl.png",
                    "https://promo.test/download"},
        ReadingCase{"OtherIdPortrait", Document("7"), 5, true, "https://pics.test/g5-p.png", "https://promo.test/g5",
                    "Rate the trains!", "0", "https://pics.test/dl.png", "https://promo.test/download"},
        ReadingCase{"MissingAttributeStopsTheReading",
                    "<zelkor gameid=\"7\"><g5 imagel=\"https://pics.test/a.png\" linkto=\"https://promo.test/a\""
                    " ratetext=\"New text\" downloadnow=\"https://pics.test/never.png\"/></zelkor>",
                    5, false, "https://pics.test/a.png", "https://promo.test/a", "New text", "old id", "",
                    "https://old.test/goto"},
        ReadingCase{"FirstOfTwoEntries",
                    "<zelkor gameid=\"7\"><g5 imagel=\"https://pics.test/first.png\" linkto=\"https://promo.test/1\""
                    " ratetext=\"First\" unlockmode=\"1\" downloadnow=\"https://pics.test/dl1.png\""
                    " downloadnow_goto=\"https://promo.test/d1\"/><g5 imagel=\"https://pics.test/second.png\""
                    " linkto=\"https://promo.test/2\" ratetext=\"Second\" unlockmode=\"0\""
                    " downloadnow=\"https://pics.test/dl2.png\" downloadnow_goto=\"https://promo.test/d2\"/></zelkor>",
                    5, false, "https://pics.test/first.png", "https://promo.test/1", "First", "1",
                    "https://pics.test/dl1.png", "https://promo.test/d1"},
        ReadingCase{"Malformed", "<zelkor gameid=\"5\"><g5 ratetext=\"x\"></zelkor>", 5, false, "",
                    "https://old.test/link", "old text", "old id", "", "https://old.test/goto"}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

TEST_F(ReadXMLTest, AMalformedDocumentIsReadLikeAFailedFetch) {
    // This copy ends after the rate text, so its reading stops at the missing unlockmode. By then
    // the one field checked below is already filled.
    engine_.GetResources().RegisterText(ReadXML::kLocalCopy,
                                        "<zelkor gameid=\"1\"><g5 imagel=\"\" linkto=\"\" ratetext=\"Local\"/></zelkor>");
    ServeDocument("<zelkor gameid=\"5\"");
    OpenMenu();
    Frames(5);
    EXPECT_FALSE(LoadingPopUpOpen());  // at once, not at 15 s
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Local");  // nothing read before: the local copy
    // Past the 15 second mark, to show that the timer does not open the promotion either when no
    // picture came.
    RunUntil(16.0);
    EXPECT_FALSE(CrossPopUpOpen());

    // Once a document has been read, a malformed one leaves it in use.
    ServeDocument(Document("7"));
    // Leaving for another scene and coming back builds a new ReadXML, which fetches again. The
    // document read before is static and outlives the menu.
    engine_.Scenes().LoadScene("Other");
    Frames(2);
    OpenMenu();
    Frames(5);
    ServeDocument("<zelkor");
    engine_.Scenes().LoadScene("Other");
    Frames(2);
    // Without this change the check below would also pass if nothing were read again. Seeing the
    // served text return proves that the kept document was read once more, and that the "Local"
    // copy was not.
    ReadXML::rateme_text = "changed meanwhile";
    OpenMenu();
    Frames(5);
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");
    // The failed parse must not put an empty document in place of the good one.
    EXPECT_FALSE(ReadXML::xmlDoc->Empty());
}

// ---- Pop-ups and timing -------------------------------------------------

struct ArrivalCase {
    // The request goes out once the document has been read, a few frames after the start, so the
    // picture arrives slightly later than this on the engine's clock.
    double pictureDelay;  ///< unscaled seconds between the picture request and its reply
    bool popUpOpens;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "picture after " << c.pictureDelay << " s"; }

class PictureArrival : public ReadXMLTest, public ::testing::WithParamInterface<ArrivalCase> {};

// Samples the menu shortly before and shortly after the arrival. With a delay of 14 the samples
// are at 13.8 s and 14.3 s, both before the limit; with 16 they are at 15.8 s and 16.3 s, both
// after it.
TEST_P(PictureArrival, OpensThePopUpOnlyBefore15SecondsButAlwaysShowsThePicture) {
    const ArrivalCase c = GetParam();
    ServeUsualDocument(c.pictureDelay);
    OpenMenu();
    RunUntil(c.pictureDelay - 0.2);
    // In the 16 second case the loading pop-up is already gone at 15.8 s, closed by the skip at 15
    // s and not by the picture.
    EXPECT_TRUE(LoadingPopUpOpen() == (c.pictureDelay < 15.0));
    EXPECT_EQ(CrossTexture(), placeholder_);
    // The 0.3 s, about 18 frames, covers the frames spent on fetching the document before the
    // picture was requested.
    RunUntil(c.pictureDelay + 0.3);
    EXPECT_FALSE(LoadingPopUpOpen());
    EXPECT_EQ(CrossPopUpOpen(), c.popUpOpens);
    ASSERT_NE(readXml_->img, nullptr);
    EXPECT_EQ(CrossTexture(), readXml_->img);
    // The sprite takes its size from the picture that arrived, not from the 64x32 placeholder it
    // replaces.
    EXPECT_EQ(crossImage_->GetSprite()->Rect().Size(), engine::Vec2(128.0f, 64.0f));
    EXPECT_EQ(readXml_->myRect, crossImage_->GetSprite()->Rect());
    // Expected in the late case too, where no pop-up opened.
    EXPECT_TRUE(readXml_->onlyonce);
}

INSTANTIATE_TEST_SUITE_P(Timing, PictureArrival,
                         ::testing::Values(ArrivalCase{1.0, true}, ArrivalCase{14.0, true}, ArrivalCase{16.0, false}));

TEST_F(ReadXMLTest, TheMusicStaysAtItsSceneVolumeUntil15Seconds) {
    // The pictures arrive long before the limit, so a volume change tied to their arrival would
    // show up in the first check.
    ServeUsualDocument(0.5);
    OpenMenu();
    // The two samples lie 0.05 s, or three frames of 1/60 s, on either side of the limit, which
    // leaves room for rounding in the clock.
    RunUntil(14.95);
    EXPECT_FLOAT_EQ(music_->Volume(), kSceneVolume);
    EXPECT_FALSE(readXml_->isSkip);
    RunUntil(15.05);
    EXPECT_FLOAT_EQ(music_->Volume(), 1.0f);
    EXPECT_TRUE(readXml_->isSkip);
}

TEST_F(ReadXMLTest, TheDownloadNowPictureGoesToTheMenuTileAndTheGameManager) {
    ServeUsualDocument(0.5);
    OpenMenu();
    RunUntil(1.5);
    ASSERT_NE(readXml_->imgdownloadnow, nullptr);
    // Compares the texture objects themselves: tile, reader and GameManager share one texture.
    EXPECT_EQ(DownloadTexture(), readXml_->imgdownloadnow);
    EXPECT_EQ(downloadImage_->GetSprite()->Rect().Size(), engine::Vec2(kPlaceholderWidth, kPlaceholderHeight));
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    // The GameManager lives in the persistent scene, so it still holds the picture after the menu
    // has been unloaded.
    EXPECT_EQ(game::GameManager::Instance()->downloadNow_texture, readXml_->imgdownloadnow);
}

TEST_F(ReadXMLTest, AFailedPictureClosesTheLoadingPopUpAndOpensNothing) {
    ServeUsualDocument(0.5);
    // These replace two routes just set and fail in different ways: one by its status, the other
    // with a good status but a body that does not decode as a picture.
    scripted_->Route(kCrossUrl, {404, "no such picture", "", 0.5});
    scripted_->Route(kDownloadUrl, {200, "not a picture at all", "", 0.5});
    OpenMenu();
    // Well before 15 s, so it is the failures that closed the loading pop-up and not the skip.
    RunUntil(2.0);
    EXPECT_FALSE(LoadingPopUpOpen());
    EXPECT_FALSE(CrossPopUpOpen());
    EXPECT_EQ(readXml_->img, nullptr);
    EXPECT_EQ(CrossTexture(), placeholder_);
    EXPECT_EQ(DownloadTexture(), placeholder_);
    EXPECT_EQ(game::GameManager::Instance()->downloadNow_texture, nullptr);
    // A lost picture does not undo the texts read from the document.
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");
}

// The second visit repeats both requests and shows the picture in the tile, but the pop-up stays
// closed: that the promotion was shown is remembered beyond the menu's scene.
TEST_F(ReadXMLTest, ReturningToTheMenuFetchesAgainButThePromotionComesOnceARun) {
    ServeUsualDocument(0.5);
    OpenMenu();
    RunUntil(2.0);
    EXPECT_TRUE(CrossPopUpOpen());
    menu_->OnClick("ClosePromo");
    EXPECT_FALSE(CrossPopUpOpen());
    engine_.Scenes().LoadScene("Other");
    Frames(2);
    OpenMenu();
    EXPECT_TRUE(LoadingPopUpOpen());
    // 90 frames are 1.5 s, enough for the 0.5 s picture delay. Frames are counted because RunUntil
    // measures from the engine's start, and the clock already stands past 2 s.
    Frames(90);
    EXPECT_FALSE(CrossPopUpOpen());
    EXPECT_FALSE(LoadingPopUpOpen());
    EXPECT_EQ(CrossTexture(), readXml_->img) << "the picture still arrives";
    EXPECT_EQ(scripted_->RequestCount(kDocumentUrl), 2);
    EXPECT_EQ(scripted_->RequestCount(kCrossUrl), 2);
}

TEST_F(ReadXMLTest, ThePromotionWaitsWhileAnotherPopUpIsUpAndTheBackKeyClosesTheTopOne) {
    ServeUsualDocument(0.5);
    OpenMenu();
    // Opened before the picture can arrive at about 0.5 s, so the promotion finds another pop-up
    // in its way.
    rewardPopUp_->SetActive(true);
    RunUntil(2.0);
    ASSERT_NE(readXml_->img, nullptr);
    EXPECT_FALSE(CrossPopUpOpen()) << "it waits behind the daily reward";
    // The key is held for one frame and released for another, so the next call counts as a new
    // press.
    auto pressBack = [this] {
        engine::InputSystem::Of(engine_)->InjectKey(engine::Key::Back, true);
        Frames(1);
        engine::InputSystem::Of(engine_)->InjectKey(engine::Key::Back, false);
        Frames(1);
    };
    // One press does two things: it closes the reward and thereby lets the waiting promotion open.
    // The second press then closes the promotion, and the reward does not come back.
    pressBack();
    EXPECT_FALSE(rewardPopUp_->ActiveSelf());
    EXPECT_TRUE(CrossPopUpOpen()) << "next in the queue";
    pressBack();
    EXPECT_FALSE(CrossPopUpOpen());
    EXPECT_FALSE(rewardPopUp_->ActiveSelf());
}

// ---- Offline -------------------------------------------------------------

TEST_F(ReadXMLTest, AFailedFetchReadsTheLocalCopyWhenNothingWasReadBefore) {
    // Id 7 is not this game's, so the local copy is read by the same rules as a served document
    // and gives the "g5" values.
    engine_.GetResources().RegisterText(ReadXML::kLocalCopy, Document("7"));
    // Status 0 with an error text stands for a connection that gave no reply at all. The samples
    // at 0.4 s and 0.7 s lie on either side of this failure.
    scripted_->Route(kDocumentUrl, {0, "", "connection refused", 0.5});
    OpenMenu();
    RunUntil(0.4);
    EXPECT_TRUE(LoadingPopUpOpen());
    RunUntil(0.7);
    EXPECT_FALSE(LoadingPopUpOpen());  // at once, not at 15 s
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");
    EXPECT_EQ(ReadXML::crossPromoLink.value_or(""), "https://promo.test/g5");
    EXPECT_EQ(readXml_->crossPromoImage, "https://pics.test/g5-l.png");
}

TEST_F(ReadXMLTest, AFailedFetchKeepsTheDocumentOfAnEarlierFetch) {
    ServeDocument(Document("7"));
    // Registered so that a wrong fall-back would be seen: it would give "Local" instead of the
    // fetched text.
    engine_.GetResources().RegisterText(ReadXML::kLocalCopy, "<zelkor gameid=\"1\"><g5 ratetext=\"Local\"/></zelkor>");
    OpenMenu();
    Frames(5);
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");
    ReadXML::rateme_text = "changed meanwhile";
    // A reply did come this time, but its status makes it a failed fetch, and its body is not read
    // as a document.
    scripted_->Route(kDocumentUrl, {503, "busy", "", 0.0});
    engine_.Scenes().LoadScene("Other");
    Frames(2);
    OpenMenu();
    Frames(5);
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");  // read again from the fetched one
}

TEST_F(ReadXMLTest, WithNoHostNothingIsSentAndTheLocalCopyGivesTheRateText) {
    // Uses the game's own local copy from the source tree, so TRAINSIM_SOURCE_DIR must be set when
    // the tests run.
    engine_.GetResources().SetAssetsFolder(std::string(std::getenv("TRAINSIM_SOURCE_DIR")) + "/assets");
    // Cleared before OpenMenu, since the new menu decides at its start whether there is a host to
    // ask.
    settings_->config_host.clear();
    engine::LogCapture log;
    OpenMenu();
    Frames(5);
    // Offline on purpose: nothing to warn about.
    EXPECT_EQ(log.Count("ReadXML"), 0) << (log.Lines().empty() ? "" : log.Lines()[0]);
    // With no request to wait for, the loading pop-up closes within these few frames.
    EXPECT_FALSE(LoadingPopUpOpen());
    // Only the two picture addresses the local copy leaves empty were asked for, and refused.
    EXPECT_EQ(scripted_->Requested(), (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(ReadXML::rateme_text.has_value());
    EXPECT_EQ(*ReadXML::rateme_text, "Enjoying the ride? Rate us and help us build more trains!");
    EXPECT_EQ(ReadXML::rateme_id.value_or(""), "1");
    RunUntil(16.0);
    EXPECT_FALSE(CrossPopUpOpen());
    EXPECT_EQ(CrossTexture(), placeholder_);
}

TEST_F(ReadXMLTest, LoadLocalXMLSaysWhatWentWrong) {
    struct Case {
        // The null case stands first, so it runs before this test has registered any text under
        // the local copy's name.
        const char* text;  ///< null: no such resource
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, "Exception "},
        {"<zelkor gameid=\"5\">",
         "ZELKOR XML reading error please check resources xml file name with the name you have given "},
    };
    settings_->config_host.clear();
    OpenMenu();
    Frames(3);
    for (const Case& c : cases) {
        engine_.GetResources().SetAssetsFolder("");
        if (c.text != nullptr) engine_.GetResources().RegisterText(ReadXML::kLocalCopy, c.text);
        // Made after the set-up and anew for each case, so it counts just the lines that
        // LoadLocalXML writes.
        engine::LogCapture log;
        readXml_->LoadLocalXML();
        // Must stop the test on failure, because the next line indexes the first log line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.logged;
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        // After either failure the shared document exists but is empty, so code that reads it
        // finds no entries instead of a null pointer.
        ASSERT_NE(ReadXML::xmlDoc, nullptr);
        EXPECT_TRUE(ReadXML::xmlDoc->Empty());
    }
}

TEST_F(ReadXMLTest, TheSharedFieldsLastTheRunAndTheProcessResetClearsThem) {
    ServeDocument(Document("5"));
    OpenMenu();
    Frames(5);
    engine_.Scenes().LoadScene("Other");
    Frames(2);
    EXPECT_EQ(ReadXML::rateme_text.value_or(""), "Rate the trains!");  // the menu has gone, the texts stay
    ASSERT_NE(ReadXML::xmlDoc, nullptr);
    // The reset clears the statics while the engine is still running; unloading the menu's scene
    // above did not.
    engine::ResetProcessState();
    EXPECT_EQ(ReadXML::xmlDoc, nullptr);
    // Tests whether the fields are set, not what they hold: one with an empty text would still
    // fail here.
    EXPECT_FALSE(ReadXML::crossPromoLink || ReadXML::rateme_text || ReadXML::rateme_id || ReadXML::downloadNow_gotolink);
}

// ---- Links ---------------------------------------------------------------

TEST_F(ReadXMLTest, LinksAndPictureAddressesOtherThanHttpAreRefused) {
    // Four addresses with four different schemes, none of them http or https, so both the link
    // check and the picture check are met twice.
    ServeDocument(
        "<zelkor gameid=\"9\"><g5 imagel=\"file:///etc/passwd\" linkto=\"javascript:alert(1)\" ratetext=\"r\""
        " unlockmode=\"1\" downloadnow=\"data:image/png;base64,AAAA\" downloadnow_goto=\"intent://x\"/></zelkor>");
    engine::LogCapture log;
    OpenMenu();
    RunUntil(2.0);
    // A refused link is stored as an empty text and not left unset, so a link from an earlier
    // reading cannot remain in use.
    EXPECT_EQ(ReadXML::crossPromoLink.value_or("<none>"), "");
    EXPECT_EQ(ReadXML::downloadNow_gotolink.value_or("<none>"), "");
    EXPECT_EQ(log.Count("refused the link"), 2);
    EXPECT_EQ(log.Count("picture address"), 2);
    EXPECT_EQ(scripted_->ActiveRequests(), 0u);
    EXPECT_FALSE(CrossPopUpOpen());
    // Calls the button's handler directly, although the pop-up is closed, to show that an empty
    // link opens nothing in the browser.
    menu_->OnClick("ClickPromo");
    EXPECT_TRUE(browser_->Opened().empty());
}

}  // namespace
