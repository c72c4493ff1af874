// The whole game, headless, against loopback servers: with config_host set the
// menu shows the served cross-promotion picture and the garage the served rate
// text and download-now picture, and the first start pings the counter once;
// with no hosts the menu opens without a promotion and the garage shows the
// local copy's rate text.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/TestCertificate.h"
#include "support/TestPictures.h"

namespace {

using test_support::LoopbackServer;

constexpr const char* kServedText = "Served: rate the trains!";

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// The menu's pop-ups one at a time: the daily reward first (its prize waits),
/// then, with `promo`, the cross-promotion once the reward is closed.
std::string MenuScript(bool promo) {
    std::string menu = "wait-scene Menu 10\nwait-active DailyReward 2\nwait 1\n";
    if (promo) {
        menu += "wait 14\nexpect-inactive CrossPromo\ntap CloseReward\nwait-active CrossPromo 1\nwait 1\ntap ClosePromo\n"
                "wait 0.5\n";
    } else {
        menu += "wait 16\nexpect-inactive CrossPromo\nexpect-inactive LoadingPopUp\ntap CloseReward\nwait 0.5\n";
    }
    return menu;
}

/// From the menu through the garage twice (the rate pop-up comes at the second
/// visit); the cross-promotion, when served, comes at the first visit only.
std::string GarageTwiceScript(bool promo, const std::string& rateText) {
    const std::string toGarage = "tap Play\nwait-scene TrainSelection 20\n";
    return MenuScript(promo) + toGarage + "wait 1\ntap BTN_BACK\n" + MenuScript(false) + toGarage +
           "wait-active RateUsPopUp 5\nwait 1\nexpect-text rateme_text \"" + rateText + "\"\nquit\n";
}

TEST(OnlineGameRun, WithHostsTheMenuShowsThePromotionAndTheGarageTheServedTexts) {
    if (test_support::GameBinary().empty()) GTEST_SKIP() << "no game binary";
    const test_support::TestCertificates certificates;
    LoopbackServer config(certificates.Server());
    LoopbackServer counter;
    config.Routes().Get("/zelkor/zelkor.xml", [&config](const httplib::Request&, httplib::Response& res) {
        res.set_content("<zelkor gameid=\"9\"><g5 imagel=\"" + config.Url("/cross.png") +
                            "\" linkto=\"https://promo.test/game\" ratetext=\"" + kServedText +
                            "\" unlockmode=\"1\" downloadnow=\"" + config.Url("/download.png") +
                            "\" downloadnow_goto=\"https://promo.test/download\"/></zelkor>",
                        "text/xml");
    });
    config.Routes().Get("/cross.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test_support::PngBytes(640, 320, 250, 170, 30), "image/png");
    });
    config.Routes().Get("/download.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test_support::PngBytes(256, 160, 30, 160, 120), "image/png");
    });
    counter.Routes().Get("/counterapp/api/api/clickcount/zelkor5", [&counter](const httplib::Request&,
                                                                              httplib::Response& res) {
        counter.Count();
        res.set_content("counted", "text/plain");
    });
    ASSERT_TRUE(config.Start());
    ASSERT_TRUE(counter.Start());

    test_support::TempFolder folder("trainsim-online");
    WriteFile(folder.File("settings.json"), "{\"config_host\": \"" + config.Host() + "\", \"counter_host\": \"" +
                                                counter.Host() + "\", \"tls_ca_file\": \"" + certificates.CaFile() +
                                                "\"}");
    WriteFile(folder.File("garage.txt"), GarageTwiceScript(true, kServedText));
    // A second start on the same device: the promotion again (once this run), no second ping.
    WriteFile(folder.File("menu.txt"), MenuScript(true) + "quit\n");
    const std::string args = "--headless --no-ads --dump-store --profile '" + folder.File("profile") +
                             "' --settings '" + folder.File("settings.json") + "' --script ";
    for (const char* script : {"garage.txt", "menu.txt"}) {
        const test_support::GameResult run = test_support::RunGame(args + "'" + folder.File(script) + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("cross-promotion picture arrived (640x320)"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("download-now picture arrived (256x160)"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("UniqueUser=1"), std::string::npos);
    }
    EXPECT_EQ(counter.Hits(), 1);
}

TEST(OnlineGameRun, WithoutHostsTheMenuShowsNoPromotionAndTheGarageTheLocalCopy) {
    if (test_support::GameBinary().empty()) GTEST_SKIP() << "no game binary";
    test_support::TempFolder folder("trainsim-offline");
    WriteFile(folder.File("run.txt"),
              GarageTwiceScript(false, "Enjoying the ride? Rate us and help us build more trains!"));
    const test_support::GameResult run = test_support::RunGame("--headless --no-ads --dump-store --profile '" +
                                                               folder.File("profile") + "' --script '" +
                                                               folder.File("run.txt") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("picture arrived"), std::string::npos);
    EXPECT_EQ(run.output.find("UniqueUser"), std::string::npos);
}

}  // namespace
