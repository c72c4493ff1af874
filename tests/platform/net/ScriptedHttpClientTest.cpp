// The scripted HTTP form and the way routines wait for a request through the
// engine's frame: canned replies after their delay, offline when unrouted, the
// reply cap, and the allow-list of addresses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/systems/EngineSystems.h"

namespace {

using engine::HttpRequestOptions;
using engine::HttpRequestPtr;
using engine::ScriptedHttpClient;

constexpr double kFrame = 1.0 / 60.0;

/// Fetches one address and notes the frame in which its routine resumed.
class Fetcher : public engine::Component {
public:
    std::string url;
    HttpRequestPtr request;
    // Stays at -1 until the routine has resumed.
    long resumedInFrame = -1;

    // Reads `url` when the component starts, not when it is added. AddFetcher relies on this,
    // since it sets the address after AddComponent has returned.
    void Start() override { StartCoroutine(Fetch()); }

private:
    engine::Routine Fetch() {
        // Stored before the wait so that a test can look at the request while the routine is still
        // suspended.
        request = engine::HttpGet(GetEngine(), url);
        co_await request->Wait();
        resumedInFrame = static_cast<long>(GetEngine().Clock().FrameCount());
    }
};

class ScriptedHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RunServices services;
        // The test keeps its own share of the client, so it can add routes and count requests
        // after the engine has been set up.
        services.http = client_;
        engine::AddHeadlessSystems(engine_, std::move(services));
        engine_.Scenes().Register("Test", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Test");
    }
    Fetcher& AddFetcher(const std::string& url) {
        auto* f = engine_.Scenes().ActiveScene()->CreateObject("Fetcher")->AddComponent<Fetcher>();
        f->url = url;
        return *f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }

    engine::Engine engine_;
    std::shared_ptr<ScriptedHttpClient> client_ = std::make_shared<ScriptedHttpClient>();
};

TEST_F(ScriptedHttpTest, ARoutineResumesInTheFrameItsReplyArrives) {
    client_->Route("https://example.test/a", {200, "body", "", 0.5});
    Fetcher& fetcher = AddFetcher("https://example.test/a");
    // At 60 frames a second the 0.5 s delay is 30 frames, so a request made in frame 2 is answered
    // at about frame 32. After 20 frames it must still be open, and after 40 it must be done.
    Frames(20);
    ASSERT_NE(fetcher.request, nullptr);
    EXPECT_FALSE(fetcher.request->IsDone());
    EXPECT_EQ(fetcher.resumedInFrame, -1);
    Frames(20);
    ASSERT_TRUE(fetcher.request->IsDone());
    EXPECT_TRUE(fetcher.request->Response().ok);
    EXPECT_EQ(fetcher.request->Response().body, "body");
    // Asked for in frame 2 (its Start), answered half a second later, resumed in that frame.
    EXPECT_NEAR(static_cast<double>(fetcher.resumedInFrame), 2 + 0.5 / kFrame, 1.0);
    EXPECT_EQ(client_->RequestCount("https://example.test/a"), 1);
}

TEST_F(ScriptedHttpTest, OutcomesAreValues) {
    struct Case {
        const char* name;
        // The reply's fields are status, body, transfer error and delay in seconds. A transfer
        // error overrides the status, so 200 with "connection reset" is reported as 0, while a
        // reply over the cap keeps its 200.
        ScriptedHttpClient::Reply reply;
        bool routed;
        bool ok;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"offline", {}, false, false, 0, "could not reach"},
        {"error-status", {503, "busy", "", 0.0}, true, false, 503, "503"},
        {"transfer-error", {200, "", "connection reset", 0.0}, true, false, 0, "connection reset"},
        {"over-the-cap", {200, std::string(2000, 'x'), "", 0.0}, true, false, 200, "larger than 1000"},
        {"slower-than-the-timeout", {200, "late", "", 5.0}, true, false, 0, "timed out"},
    };
    HttpRequestOptions options;
    options.maxReplyBytes = 1000;
    options.totalTimeoutSeconds = 2.0;
    for (const Case& c : cases) {
        const std::string url = std::string("http://example.test/") + c.name;
        if (c.routed) client_->Route(url, c.reply);
        HttpRequestPtr request = client_->Get(url, options);
        // 600 frames are 10 s of engine time, well past both the 2 s timeout and the 5 s delay of
        // the late reply.
        Frames(10 * 60);
        ASSERT_TRUE(request->IsDone()) << c.name;
        EXPECT_EQ(request->Response().ok, c.ok) << c.name;
        EXPECT_EQ(request->Response().status, c.status) << c.name;
        EXPECT_NE(request->Response().error.find(c.error), std::string::npos) << c.name << ": "
                                                                               << request->Response().error;
        if (!c.ok) {
            // With status 0 no reply counts as received, so the body must be empty. A failure that
            // has a status, such as the 503, may still carry one.
            EXPECT_TRUE(c.status != 0 || request->Response().body.empty()) << c.name;
        }
    }
}

// Without a client HttpGet still returns a request, one that is already done. Callers can wait on
// it or read its error as usual and need no separate path.
TEST_F(ScriptedHttpTest, WithoutAClientEveryRequestFailsAtOnce) {
    engine::Engine bare;
    HttpRequestPtr request = engine::HttpGet(bare, "https://example.test/");
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    EXPECT_EQ(request->Response().error, "no HTTP client");
}

}  // namespace
