/*
 * Fetches an XML configuration, copies its attributes into members and statics, and loads two menu
 * pictures from the addresses it names. Awake starts two independent coroutines: LoadXMLData, and
 * a timer that ends the wait for the promotion. LoadXMLData settles which document to use, then
 * starts one coroutine per picture, each going through request, reply check and decoding. The
 * results land in img and imgdownloadnow, which LateUpdate watches and puts into their widgets.
 * The statics outlive the component until ResetShared clears them.
 */
#include "online/ReadXML.h"

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/xml/XmlDocument.h"

namespace game {

using namespace engine;

std::shared_ptr<XmlDocument> ReadXML::xmlDoc;
// No value means that no link has been read; an empty string means that the link was blank or that
// CheckedLink refused it.
std::optional<std::string> ReadXML::crossPromoLink;
bool ReadXML::crossPromoOffered = false;
std::optional<std::string> ReadXML::rateme_text;
std::optional<std::string> ReadXML::rateme_id;
std::optional<std::string> ReadXML::downloadNow_gotolink;

namespace {

const ProcessReset kResetShared([] { ReadXML::ResetShared(); });

void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

/// A link from the document as it may be kept: itself when http or https,
/// otherwise "" (logged), so that nothing else is ever opened.
std::string CheckedLink(const std::string& link, const char* attribute) {
    if (link.empty() || Browser::IsAllowedLink(link)) return link;
    LogWarning(std::string("ReadXML: refused the link in '") + attribute + "': only http and https links are opened");
    return std::string();
}

}  // namespace

// Ten seconds to connect, 15 in all, and at most 256 KiB of reply.
HttpRequestOptions ReadXML::DocumentRequestDefaults() { return HttpRequestOptions::Limits(10.0, 15.0, 256 * 1024); }

HttpRequestOptions ReadXML::PictureRequestDefaults() {
    return HttpRequestOptions::Limits(10.0, 30.0, 4 * 1024 * 1024);
}

void ReadXML::ResetShared() {
    xmlDoc.reset();
    crossPromoLink.reset();
    crossPromoOffered = false;
    rateme_text.reset();
    rateme_id.reset();
    downloadNow_gotolink.reset();
}

void ReadXML::Awake() {
    isSkip = false;
    StartCoroutine(LoadXMLData());
    StartCoroutine(SkipCrossAd());
}

std::string ReadXML::ConfigHost() const {
    const Settings* settings = GetEngine().GetServices().Get<Settings>();
    return settings != nullptr ? settings->config_host : std::string();
}

Routine ReadXML::LoadXMLData() {
    co_await NextFrame();
    const std::string host = ConfigHost();
    HttpRequestPtr request;
    if (host.empty()) {
        // A request failed by hand takes the place of a fetch, so a missing host runs through the
        // same reply handling and fallback as a network error.
        request = std::make_shared<HttpRequest>("", documentRequest);
        request->Fail("no configuration host set");
    } else {
        request = HttpGet(GetEngine(), "https://" + host + kDocumentPath, documentRequest);
    }
    co_await request->Wait();

    const HttpResponse& reply = request->Response();
    // Parsing goes into a separate document, so a broken reply cannot damage the one in xmlDoc
    // that the fallback may still use.
    auto served = std::make_shared<XmlDocument>();
    std::string error;
    const bool usable = reply.ok && served->Parse(reply.body, &error);
    if (!reply.ok) {
        // No host is a configuration left empty on purpose (offline): nothing to report.
        if (!host.empty()) LogWarning("ReadXML: the configuration could not be fetched: " + reply.error);
    } else if (!usable) {
        LogWarning("ReadXML: the configuration is not well-formed XML: " + error);
    }
    if (usable) {
        xmlDoc = std::move(served);
    } else {
        // A document that cannot be used counts as no document: the one read
        // before in this run, or else the local copy, is read instead.
        SetActive(LoadingPopUp, false);
        if (xmlDoc == nullptr || xmlDoc->Empty()) LoadLocalXML();
    }
    // Both picture coroutines are started before the addresses are read. Their opening NextFrame
    // wait lets readDataToVariables fill crossPromoImage and downloadnow_link first; without it
    // they could request an address that is not set yet.
    StartCoroutine(loadImg());
    StartCoroutine(loadImgDownloadNow());
    readDataToVariables();
}

// Reads the attributes in a fixed order and stops at the first one missing, leaving the later
// fields as they were. Without ratetext, for example, the promotion link is already updated, but
// rateme_id and the download-now fields keep their earlier values.
void ReadXML::readDataToVariables() {
    if (xmlDoc == nullptr) return;
    const XmlDocument& doc = *xmlDoc;
    const std::string id = std::to_string(game_id);
    const std::string own = "zelkor/g" + id;

    const auto gameid = doc.Attribute("zelkor", "gameid");
    if (!gameid) return;
    promogameID = *gameid;

    // The promotion comes from one of two nodes. With game_id 7 and a gameid of "7", it is read
    // from the promo node with the cross-prefixed attributes; with a gameid of "9", it is read
    // from this game's own node g7 with the plain ones.
    const bool self = promogameID == id;
    const std::string promo = self ? "zelkor/promo" : own;
    const char* imageAttribute = self ? (isPortrait ? "crossimagep" : "crossimagel") : (isPortrait ? "imagep" : "imagel");
    const char* linkAttribute = self ? "crosslinkto" : "linkto";
    const auto image = doc.Attribute(promo, imageAttribute);
    if (!image) return;
    crossPromoImage = *image;
    const auto link = doc.Attribute(promo, linkAttribute);
    if (!link) return;
    crossPromoLink = CheckedLink(*link, linkAttribute);

    const auto ratetext = doc.Attribute(own, "ratetext");
    if (!ratetext) return;
    rateme_text = *ratetext;
    const auto unlockmode = doc.Attribute(own, "unlockmode");
    if (!unlockmode) return;
    rateme_id = *unlockmode;
    const auto downloadnow = doc.Attribute(own, "downloadnow");
    if (!downloadnow) return;
    downloadnow_link = *downloadnow;
    const auto gotolink = doc.Attribute(own, "downloadnow_goto");
    if (!gotolink) return;
    downloadNow_gotolink = CheckedLink(*gotolink, "downloadnow_goto");
}

HttpRequestPtr ReadXML::RequestPicture(const std::string& address, const char* what) {
    if (!address.empty() && !Browser::IsAllowedLink(address)) {
        LogWarning(std::string("ReadXML: refused the ") + what + " picture address: only http and https are fetched");
    }
    return HttpGet(GetEngine(), address, pictureRequest);
}

PictureDecodePtr ReadXML::DecodeReply(const HttpRequest& request, const char* what) {
    const HttpResponse& reply = request.Response();
    if (!reply.ok) {
        // A picture the configuration names no address for is simply not there.
        if (!request.Url().empty()) LogWarning(std::string("ReadXML: no ") + what + " picture: " + reply.error);
        // Returns a decode that has already finished with no picture and no error text. The caller
        // can wait on it like a real one, and DecodedPicture stays silent instead of reporting the
        // same failure twice.
        auto none = std::make_shared<PictureDecode>();
        none->Finish(nullptr, std::string());
        return none;
    }
    return DecodePicture(GetEngine(), reply.body);
}

TexturePtr ReadXML::DecodedPicture(const PictureDecode& decode, const char* what) {
    const TexturePtr& picture = decode.Picture();
    if (picture == nullptr) {
        if (!decode.Error().empty()) LogWarning(std::string("ReadXML: the ") + what + " picture was refused: " + decode.Error());
    } else {
        LogInfo(std::string("ReadXML: the ") + what + " picture arrived (" + std::to_string(picture->Width()) + "x" +
                std::to_string(picture->Height()) + ")");
    }
    return picture;
}

Routine ReadXML::loadImg() {
    co_await NextFrame();
    HttpRequestPtr request = RequestPicture(crossPromoImage, "cross-promotion");
    co_await request->Wait();
    const PictureDecodePtr decode = DecodeReply(*request, "cross-promotion");
    co_await decode->Wait();
    TexturePtr picture = DecodedPicture(*decode, "cross-promotion");
    // The picture is kept even if the wait has been skipped or the pop-up was offered before, so
    // LateUpdate still fills the widget; only the opening of the pop-up is held back.
    if (picture != nullptr) img = picture;
    SetActive(LoadingPopUp, false);
    // Only a picture that arrived opens the pop-up: an empty promotion is never shown.
    if (isSkip || picture == nullptr || crossPromoOffered) co_return;
    engine::GameObject* popUp = CrossPopUp.Get();
    if (popUp == nullptr) co_return;
    // Set only once a pop-up object is known to exist, so a scene without one does not use up the
    // offer. Being static, it also holds back the pop-up for a ReadXML created later in the same
    // run.
    crossPromoOffered = true;
    if (openPopUp) {
        openPopUp(*popUp);
    } else {
        popUp->SetActive(true);
    }
}

Routine ReadXML::loadImgDownloadNow() {
    co_await NextFrame();
    HttpRequestPtr request = RequestPicture(downloadnow_link, "download-now");
    co_await request->Wait();
    const PictureDecodePtr decode = DecodeReply(*request, "download-now");
    co_await decode->Wait();
    TexturePtr picture = DecodedPicture(*decode, "download-now");
    // Without a picture, both imgdownloadnow and the manager's texture keep what they had.
    if (picture == nullptr) co_return;
    imgdownloadnow = picture;
    if (GameManager* manager = GameManager::Instance()) manager->downloadNow_texture = picture;
}

// Runs beside the download from Awake on, whatever the download does. After kSkipSeconds it hides
// the loading pop-up, sets the music to full volume and, through isSkip, stops a late picture from
// opening the promotion. A promotion that is already open is left alone.
Routine ReadXML::SkipCrossAd() {
    co_await WaitSeconds(kSkipSeconds);
    SetActive(LoadingPopUp, false);
    if (AudioSource* music = MenuAudio.Get()) music->SetVolume(1.0f);
    isSkip = true;
}

void ReadXML::LateUpdate() {
    if (img != nullptr && !onlyonce) {
        if (Image* widget = crossImageSprite.Get()) {
            const SpritePtr& current = widget->GetSprite();
            const Vec2 origin = current ? current->Rect().min : Vec2(0.0f);
            const Vec2 pivot = current ? current->Pivot() : Vec2(0.5f);
            // The new sprite keeps the old origin and pivot but takes the picture's full size. A
            // 640x960 picture replacing a 100x50 sprite gets a 640x960 rectangle.
            const UiRect rect = UiRect::FromPositionSize(
                origin, Vec2(static_cast<float>(img->Width()), static_cast<float>(img->Height())));
            widget->SetSprite(Sprite::Create(img, rect, pivot));
            myRect = rect;
        }
        // Set even when the widget is unset, so there is one attempt and a widget assigned later
        // is not filled.
        onlyonce = true;
    }
    if (imgdownloadnow != nullptr && !onlyonceagain) {
        if (Image* widget = donwloadNowImageSprite.Get()) {
            const SpritePtr& current = widget->GetSprite();
            // Unlike the promotion picture, this one keeps the whole rectangle of the old sprite,
            // size included; the picture's own size is used only when the widget has no sprite.
            const UiRect rect = current ? current->Rect()
                                        : UiRect::FromPositionSize(Vec2(0.0f),
                                                                   Vec2(static_cast<float>(imgdownloadnow->Width()),
                                                                        static_cast<float>(imgdownloadnow->Height())));
            const Vec2 pivot = current ? current->Pivot() : Vec2(0.5f);
            widget->SetSprite(Sprite::Create(imgdownloadnow, rect, pivot));
        }
        onlyonceagain = true;
    }
}

void ReadXML::LoadLocalXML() {
    // A fresh document is put in place before loading, so xmlDoc is not null even when the text is
    // missing or does not parse. Those failures are logged, and LoadXMLData carries on with
    // whatever the document holds.
    xmlDoc = std::make_shared<XmlDocument>();
    const std::optional<std::string> text = GetEngine().GetResources().LoadText(kLocalCopy);
    if (!text) {
        LogError(std::string("Exception ") + "no text resource '" + kLocalCopy + "'");
        return;
    }
    std::string error;
    if (!xmlDoc->Parse(*text, &error)) {
        LogError("ZELKOR XML reading error please check resources xml file name with the name you have given " + error);
    }
}

}  // namespace game
