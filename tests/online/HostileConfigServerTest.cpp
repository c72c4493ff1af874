// The menu's configuration against a real HTTPS server on the loopback that
// misbehaves. In every case the frames keep coming, nothing crashes, the
// promotion opens only with a picture that arrived and decoded, and only http
// and https links are ever opened.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "online/OnlineFixture.h"
#include "platform/core/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificate.h"
#include "support/TestPictures.h"

namespace {

using game::ReadXML;
using test_support::LoopbackServer;

const test_support::TestCertificates& Certificates() {
    static const test_support::TestCertificates certificates;
    return certificates;
}

constexpr const char* kLocalText = "Local rate text";
constexpr const char* kServedText = "Served rate text";

/// The served document; `link` is the cross-promotion link, pictures come from `base`.
std::string ServedDocument(const std::string& base, const std::string& crossPicture, const std::string& link) {
    return "<zelkor gameid=\"9\"><g5 imagel=\"" + base + crossPicture + "\" linkto=\"" + link + "\" ratetext=\"" +
           kServedText + "\" unlockmode=\"1\" downloadnow=\"" + base + "/download.png\" downloadnow_goto=\"" + base +
           "/store\"/></zelkor>";
}

struct HostileCase {
    const char* name;
    /// Installs the server's behaviour at /zelkor/zelkor.xml and the pictures.
    std::function<void(LoopbackServer&)> serve;
    bool untrusted;          ///< the server shows a certificate no one signed
    bool slow;               ///< ends only at the request's timeout
    const char* rateText;    ///< what the garage will show afterwards
    bool popUpOpens;
    const char* linkOpened;  ///< what "ClickPromo" would hand to the browser ("" for nothing)
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

void ServeDocument(LoopbackServer& s, const std::string& crossPicture, const std::string& link) {
    s.Routes().Get("/zelkor/zelkor.xml", [&s, crossPicture, link](const httplib::Request&, httplib::Response& res) {
        res.set_content(ServedDocument(s.Base(), crossPicture, link), "text/xml");
    });
    s.Routes().Get("/cross.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test_support::PngBytes(96, 48, 250, 180, 20), "image/png");
    });
    s.Routes().Get("/download.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test_support::PngBytes(64, 32, 20, 180, 250), "image/png");
    });
    s.Routes().Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test_support::PngDeclaring(60000, 60000), "image/png");
    });
}

const HostileCase kCases[] = {
    {"WellBehaved", [](LoopbackServer& s) { ServeDocument(s, "/cross.png", "https://promo.test/game"); }, false, false,
     kServedText, true, "https://promo.test/game"},
    {"NeverAnswers",
     [](LoopbackServer& s) {
         s.Routes().Get("/zelkor/zelkor.xml", [&s](const httplib::Request&, httplib::Response& res) {
             s.Pause(30.0);
             res.set_content("late", "text/xml");
         });
     },
     false, true, kLocalText, false, ""},
    {"DripsAByteASecond",
     [](LoopbackServer& s) {
         s.Routes().Get("/zelkor/zelkor.xml", [&s](const httplib::Request&, httplib::Response& res) {
             res.set_chunked_content_provider("text/xml", [&s](size_t, httplib::DataSink& sink) {
                 sink.write("<", 1);
                 return s.Pause(1.0);
             });
         });
     },
     false, true, kLocalText, false, ""},
    {"ReplyFarOverTheCap",
     [](LoopbackServer& s) {
         s.Routes().Get("/zelkor/zelkor.xml", [](const httplib::Request&, httplib::Response& res) {
             res.set_content("<zelkor gameid=\"9\">" + std::string(8 * 1024 * 1024, ' ') + "</zelkor>", "text/xml");
         });
     },
     false, false, kLocalText, false, ""},
    {"RedirectsToAFile",
     [](LoopbackServer& s) {
         s.Routes().Get("/zelkor/zelkor.xml",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
     },
     false, false, kLocalText, false, ""},
    {"RedirectsInALoop",
     [](LoopbackServer& s) {
         s.Routes().Get("/zelkor/zelkor.xml",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/zelkor/zelkor.xml"); });
     },
     false, false, kLocalText, false, ""},
    {"CertificateDoesNotVerify", [](LoopbackServer& s) { ServeDocument(s, "/cross.png", "https://promo.test/game"); },
     true, false, kLocalText, false, ""},
    {"PictureDeclares60000x60000", [](LoopbackServer& s) { ServeDocument(s, "/huge.png", "https://promo.test/game"); },
     false, false, kServedText, false, "https://promo.test/game"},
    {"JavascriptLink", [](LoopbackServer& s) { ServeDocument(s, "/cross.png", "javascript:alert(document.cookie)"); },
     false, false, kServedText, true, ""},
};

class HostileConfigServer : public OnlineFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    HostileConfigServer()
        : OnlineFixture(std::make_shared<engine::CurlHttpClient>(Certificates().CaFile())),
          server_(GetParam().untrusted ? std::make_unique<LoopbackServer>(Certificates().Stranger())
                                       : std::make_unique<LoopbackServer>(Certificates().Server())) {
        http_ = engine_.GetServices().Get<engine::HttpClient>();
        documentOptions_.totalTimeoutSeconds = 0.8;
        pictureOptions_.totalTimeoutSeconds = 0.8;
        engine_.GetResources().RegisterText(ReadXML::kLocalCopy,
                                            std::string("<zelkor gameid=\"9\"><g5 imagel=\"\" linkto=\"\" ratetext=\"") +
                                                kLocalText + "\"/></zelkor>");
    }

    std::unique_ptr<LoopbackServer> server_;
    engine::HttpClient* http_ = nullptr;
};

TEST_P(HostileConfigServer, TheMenuStaysResponsiveAndOpensOnlyWhatIsSafe) {
    const HostileCase& c = GetParam();
    c.serve(*server_);
    ASSERT_TRUE(server_->Start());
    settings_->config_host = server_->Host();
    engine::LogCapture log;
    OpenMenu();
    // Until the document and both pictures have ended (each within its timeout).
    auto settled = [this] { return !LoadingPopUpOpen() && http_->ActiveRequests() == 0; };
    const int frames = RunRealTime(settled) + RunRealTime([] { return false; }, 0.1) + RunRealTime(settled);
    ASSERT_TRUE(settled()) << "still loading after " << frames << " frames";
    // A stalling server holds the request for its whole timeout (0.8 s) while
    // frames of about 5 ms go on: Frame never waited for it.
    if (c.slow) {
        EXPECT_GT(frames, 60);
    }
    EXPECT_LT(longestFrameSeconds_, 0.4);  // no frame waited on the network (each request may take 0.8 s)
    EXPECT_LT(engine_.Clock().Time(), ReadXML::kSkipSeconds);  // ended by the network, not by the skip timer

    EXPECT_EQ(ReadXML::rateme_text.value_or("<none>"), c.rateText);
    if (std::string(c.name) == "PictureDeclares60000x60000") {
        EXPECT_EQ(log.Count("picture of 60000x60000 exceeds 4096 pixels"), 1);
    }
    EXPECT_EQ(CrossPopUpOpen(), c.popUpOpens);
    EXPECT_EQ(CrossTexture() != placeholder_, c.popUpOpens);
    menu_->OnClick("ClickPromo");
    if (c.linkOpened[0] == '\0') {
        EXPECT_TRUE(browser_->Opened().empty());
    } else {
        EXPECT_EQ(browser_->Opened(), std::vector<std::string>{c.linkOpened});
    }
    EXPECT_FALSE(CrossPopUpOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileConfigServer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
