#pragma once
// The remote configuration and the cross-promotion it drives, started with the
// main menu. Each creation fetches the configuration document (HTTPS,
// "/zelkor/zelkor.xml" on the config_host setting), reads this game's entry
// into the shared fields below, downloads the cross-promotion and download-now
// pictures and, when the cross-promotion picture arrives within 15 s and
// decodes, opens the cross-promotion pop-up (once a run; through the menu's
// queue of pop-ups, so it never opens over another). A loading pop-up shows meanwhile;
// it closes when that picture request ends, when the fetch fails, or at 15 s,
// when the menu music is also brought to full volume.
//
// Offline first: when the fetch fails (no host, no network, an error status,
// a reply that is not well-formed XML) the document read before in this run is
// read again, or, when there is none, the local copy "zelkor", so the rate text
// and the links work without a network. Downloads are
// capped in size and time; links and picture addresses other than http and
// https are refused (logged, never fetched or opened).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/UiRect.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class XmlDocument;
}  // namespace engine

namespace game {

class ReadXML : public engine::Component {
public:
    /// Path of the document on the configuration host (fetched over HTTPS).
    static constexpr const char* kDocumentPath = "/zelkor/zelkor.xml";
    /// Name of the local copy among the game's text resources.
    static constexpr const char* kLocalCopy = "zelkor";
    /// Game seconds after the start at which the loading pop-up closes for good
    /// and a late cross-promotion picture no longer opens its pop-up.
    static constexpr double kSkipSeconds = 15.0;

    // Shared for the rest of the run; empty until first read.
    /// The document in use (parsed from the last fetch, or the local copy).
    static std::shared_ptr<engine::XmlDocument> xmlDoc;
    /// The cross-promotion link (http or https; "" when the document's was refused).
    static std::optional<std::string> crossPromoLink;
    /// The garage's rate-us message.
    static std::optional<std::string> rateme_text;
    /// The rate-us reward switch ("unlockmode"): "0" unlocks a locomotive.
    static std::optional<std::string> rateme_id;
    /// The link behind the download-now picture (http or https, or "").
    static std::optional<std::string> downloadNow_gotolink;
    /// The cross-promotion pop-up has been opened (or handed to openPopUp) in
    /// this run: it comes at most once a run, not at every return to the menu.
    static bool crossPromoOffered;

    // Scene data.
    /// This game's id in the document.
    int game_id = 5;
    /// Portrait pictures (attributes ending in p) when true, landscape (l) when false.
    bool isPortrait = false;
    /// The menu music, raised to full volume at 15 s.
    engine::Ref<engine::AudioSource> MenuAudio;
    /// The cross-promotion pop-up, inactive at start.
    engine::Ref<engine::GameObject> CrossPopUp;
    /// The loading pop-up, active at start.
    engine::Ref<engine::GameObject> LoadingPopUp;
    /// The image inside CrossPopUp that receives the cross-promotion picture.
    engine::Ref<engine::Image> crossImageSprite;
    /// Optional image in the menu that receives the download-now picture.
    engine::Ref<engine::Image> donwloadNowImageSprite;
    /// Opens CrossPopUp; the menu's pop-up queue, so that the promotion waits
    /// while another pop-up is up. Empty: CrossPopUp is activated at once.
    std::function<void(engine::GameObject&)> openPopUp;

    // As read and downloaded by this run of the sequence.
    std::string promogameID;
    std::string crossPromoImage;
    std::string downloadnow_link;
    engine::TexturePtr img;
    engine::TexturePtr imgdownloadnow;
    bool isSkip = false;
    bool onlyonce = false;
    bool onlyonceagain = false;
    engine::UiRect myRect;

    /// Limits of the document request: 256 KiB, 10 s to connect, 15 s in all.
    engine::HttpRequestOptions documentRequest = DocumentRequestDefaults();
    /// Limits of each picture request: 4 MiB, 10 s to connect, 30 s in all.
    engine::HttpRequestOptions pictureRequest = PictureRequestDefaults();

    static engine::HttpRequestOptions DocumentRequestDefaults();
    static engine::HttpRequestOptions PictureRequestDefaults();

    /// The start-up sequence: the document loading and the skip timer.
    void Awake() override;
    /// Hands arrived pictures to their widgets, once each. Runs after the
    /// frame's routines, so a pop-up opened for a picture never shows a frame
    /// of its stand-in.
    void LateUpdate() override;

    /// Parses the local copy into a new document in `xmlDoc`; logs when the
    /// copy is missing or not well-formed.
    void LoadLocalXML();

    /// Puts every shared field back to empty (a fresh process).
    static void ResetShared();

private:
    engine::Routine LoadXMLData();
    engine::Routine loadImg();
    engine::Routine loadImgDownloadNow();
    engine::Routine SkipCrossAd();
    void readDataToVariables();
    /// The request of a picture address as read; a refused address gives a failed request.
    engine::HttpRequestPtr RequestPicture(const std::string& address, const char* what);
    /// The decode of a finished request's picture, started with the engine's picture
    /// service (in the background); one that has already failed when the request did (logged).
    engine::PictureDecodePtr DecodeReply(const engine::HttpRequest& request, const char* what);
    /// The picture of a finished decode, or null (logged) when it is not a picture
    /// within 4096 × 4096 pixels.
    static engine::TexturePtr DecodedPicture(const engine::PictureDecode& decode, const char* what);
    std::string ConfigHost() const;
};

}  // namespace game
