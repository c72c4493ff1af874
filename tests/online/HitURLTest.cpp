// The install ping: one GET per device, "UniqueUser" stored in the same step,
// the outcome in the log with the reply cut short.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "online/HitURL.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "support/LoopbackServer.h"

namespace {

using engine::ScriptedHttpClient;
using game::HitURL;

// Starts a small headless game one or more times and checks when the install ping is sent, what is
// stored and what is logged. StartGame() builds a new engine for each start, while the save store
// and the HTTP client come from the caller and can outlive it. Passing the same store again
// therefore plays a later start on the same device, and a new store plays a new device. Most cases
// use a scripted client with a prepared reply for this address; the last one sends a real request
// to a local server.
constexpr const char* kCounterUrl = "http://counter.test/counterapp/api/api/clickcount/zelkor5";
constexpr double kFrame = 1.0 / 60.0;

/// One start of the game on a device whose save store is `store`: an engine
/// with the given HTTP client, a scene with `components` HitURL components,
/// run for `seconds`.
void StartGame(const std::shared_ptr<engine::MemoryStore>& store, std::shared_ptr<engine::HttpClient> http,
               const std::string& counterHost, int components = 1, double seconds = 1.0,
               const std::string& scheme = "http") {
    // Clears state held in the process, so that what one start remembers of an earlier one comes
    // through the store.
    engine::ResetProcessState();
    engine::Engine engine;
    engine::RunServices services;
    services.store = store;
    services.http = std::move(http);
    services.settings.counter_host = counterHost;
    services.settings.counter_scheme = scheme;
    engine::AddHeadlessSystems(engine, std::move(services));
    engine.Scenes().Register("Menu", [components](engine::Scene& scene) {
        for (int i = 0; i < components; ++i) scene.CreateObject("HitURL")->AddComponent<HitURL>();
    });
    engine.Scenes().LoadScene("Menu");
    // A run of exactly kFrame gives a single frame: t is 0 on the first pass and equals kFrame on
    // the second, which ends the loop.
    for (double t = 0.0; t < seconds; t += kFrame) engine.Frame(kFrame);
    // The scenes are taken down while the engine still exists.
    engine.Scenes().UnloadAll();
}

TEST(HitURLTest, AFreshDeviceIsCountedOnceWhateverTheOutcome) {
    struct Case {
        const char* name;
        // The values are the HTTP status, the body, the error text and the delay in seconds.
        // Status 0 with an error text stands for a request that got no reply.
        ScriptedHttpClient::Reply reply;
    };
    const Case cases[] = {
        {"ok", {200, "counted", "", 0.1}},
        {"error status", {500, "oops", "", 0.1}},
        {"no network", {0, "", "could not reach the server", 0.1}},
        {"closed before the reply", {200, "late", "", 30.0}},
    };
    for (const Case& c : cases) {
        // A new store makes each case a fresh device; the three starts below then share it.
        auto store = std::make_shared<engine::MemoryStore>();
        auto http = std::make_shared<ScriptedHttpClient>();
        http->Route(kCounterUrl, c.reply);
        // The first start sends the ping and stores the key, and the other two find the key. In
        // the last case the 30 s reply cannot arrive within a one-second run, yet the device
        // counts as pinged.
        for (int start = 0; start < 3; ++start) StartGame(store, http, "counter.test");
        EXPECT_EQ(http->RequestCount(kCounterUrl), 1) << c.name;
        // The total over all addresses is also 1, so nothing was sent elsewhere.
        EXPECT_EQ(http->Requested().size(), 1u) << c.name;
        EXPECT_TRUE(store->HasKey("UniqueUser")) << c.name;
        EXPECT_EQ(store->GetInt("UniqueUser"), 1) << c.name;
    }
}

TEST(HitURLTest, InABrowserThePingUsesThePagesScheme) {
    // A page loaded over HTTPS may not send plain HTTP: the app hands the page's scheme on.
    for (const char* scheme : {"http", "https"}) {
        auto store = std::make_shared<engine::MemoryStore>();
        auto http = std::make_shared<ScriptedHttpClient>();
        // No reply is scripted, since the address of the request is all that is checked.
        StartGame(store, http, "counter.test", 1, 0.1, scheme);
        ASSERT_EQ(http->Requested().size(), 1u) << scheme;
        EXPECT_EQ(http->Requested()[0], std::string(scheme) + "://counter.test/counterapp/api/api/clickcount/zelkor5");
    }
}

TEST(HitURLTest, TheKeyIsStoredWhenTheRequestIsSentNotWhenItSucceeds) {
    auto store = std::make_shared<engine::MemoryStore>();
    auto http = std::make_shared<ScriptedHttpClient>();
    http->Route(kCounterUrl, {200, "ok", "", 10.0});
    // One frame is enough to send the request, and its reply is 10 s away. The key checked below
    // can therefore not depend on the outcome.
    StartGame(store, http, "counter.test", 1, kFrame);
    EXPECT_EQ(http->ActiveRequests(), 1u);
    EXPECT_TRUE(store->HasKey("UniqueUser"));
}

TEST(HitURLTest, TwoComponentsInOneRunSendOnePing) {
    auto store = std::make_shared<engine::MemoryStore>();
    auto http = std::make_shared<ScriptedHttpClient>();
    http->Route(kCounterUrl, {200, "ok", "", 0.0});
    // Both components live in the same scene. The key is stored together with the sending, so the
    // second component already finds it; storing it on reply would leave room for a second ping.
    StartGame(store, http, "counter.test", 2);
    EXPECT_EQ(http->RequestCount(kCounterUrl), 1);
}

TEST(HitURLTest, WithoutACounterHostNothingIsSentAndTheDeviceStaysUncounted) {
    auto store = std::make_shared<engine::MemoryStore>();
    auto http = std::make_shared<ScriptedHttpClient>();
    // Without a host the key must stay unset, or the start with a host further down would treat
    // this device as already counted.
    StartGame(store, http, "");
    EXPECT_TRUE(http->Requested().empty());
    EXPECT_FALSE(store->HasKey("UniqueUser"));
    // A later build with a host counts the device once.
    http->Route(kCounterUrl, {200, "ok", "", 0.0});
    StartGame(store, http, "counter.test");
    StartGame(store, http, "counter.test");
    EXPECT_EQ(http->RequestCount(kCounterUrl), 1);
}

TEST(HitURLTest, TheOutcomeIsLoggedWithTheReplyCutTo200Characters) {
    struct Case {
        ScriptedHttpClient::Reply reply;
        std::string logged;
    };
    // The cut at 200 characters falls inside the b's: 150 a's, one line break and 49 b's. The line
    // break is logged as a question mark, which keeps the outcome on one line.
    const std::string longReply = std::string(150, 'a') + "\n" + std::string(5000, 'b');
    const Case cases[] = {
        {{200, longReply, "", 0.0}, "WWW Ok!: " + std::string(150, 'a') + "?" + std::string(49, 'b')},
        // Bytes of 0x80 and above (not UTF-8 here, or a terminal's escape codes) are spelled out.
        {{200, "caf\xc3\xa9 \x9b" "31m\xff", "", 0.0}, "WWW Ok!: caf\\xc3\\xa9 \\x9b" "31m\\xff"},
        {{404, "missing", "", 0.0}, "WWW Error: HTTP status 404"},
        {{0, "", "could not reach the server", 0.0}, "WWW Error: could not reach the server"},
    };
    for (const Case& c : cases) {
        auto http = std::make_shared<ScriptedHttpClient>();
        http->Route(kCounterUrl, c.reply);
        engine::LogCapture log;
        StartGame(std::make_shared<engine::MemoryStore>(), http, "counter.test");
        int found = 0;
        for (const std::string& line : log.Lines()) {
            if (line.find("WWW ") == std::string::npos) continue;
            ++found;
            EXPECT_NE(line.find(c.logged), std::string::npos) << line;
            // The search above accepts any line that contains the expected text, so this length
            // limit is what catches a reply that was not cut.
            EXPECT_LE(line.size(), c.logged.size() + 40);  // the level prefix, no more of the reply
        }
        EXPECT_EQ(found, 1) << c.logged;
    }
}

TEST(HitURLTest, SendsOnePlainHttpGetToTheCounterPath) {
    test_support::LoopbackServer server;
    std::string method;
    std::string path;
    // The pattern accepts any path, so a request to a wrong one is still recorded and shows up in
    // the comparison at the end.
    server.Routes().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        path = req.path;
        server.Count();
        res.set_content("{\"count\":1}", "application/json");
    });
    ASSERT_TRUE(server.Start());
    auto store = std::make_shared<engine::MemoryStore>();
    engine::LogCapture log;
    // The second start uses the same store and must send nothing, which keeps the server's hits at
    // 1.
    for (int start = 0; start < 2; ++start) {
        // Held here as well as by the engine, so the client can still be polled after StartGame()
        // has returned.
        auto http = std::make_shared<engine::CurlHttpClient>();
        StartGame(store, http, server.Host(), 1, 0.1);
        // The real network needs wall time: keep polling until the reply came.
        for (int i = 0; i < 400 && http->ActiveRequests() > 0; ++i) {
            // Up to 400 rounds of 5 ms wait about 2 s for the reply. With no request open, as
            // expected on the second start, the loop ends at once.
            http->Poll(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_EQ(server.Hits(), 1);
    EXPECT_EQ(method, "GET");
    EXPECT_EQ(path, HitURL::kCounterPath);
}

}  // namespace
