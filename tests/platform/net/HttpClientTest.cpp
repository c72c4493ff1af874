// The network HTTP client against real loopback servers in this process: plain
// and TLS replies, and servers that misbehave. Every failure must come back as
// a value while Poll keeps returning (the frames keep coming).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificate.h"

namespace {

using engine::CurlHttpClient;
using engine::HttpRequestOptions;
using engine::HttpRequestPtr;
using test_support::LoopbackServer;
using test_support::TestCertificates;

/// Short limits so that the stalling servers end their cases quickly.
HttpRequestOptions ShortOptions() {
    HttpRequestOptions o;
    // Longer than the total limit below, so a stalled request ends at 0.8 s whichever phase it is
    // stuck in.
    o.connectTimeoutSeconds = 2.0;
    o.totalTimeoutSeconds = 0.8;
    // 64 * 1024 is the 65536 that the oversized cases look for in the error text, so the two must
    // change together.
    o.maxReplyBytes = 64 * 1024;
    return o;
}

/// Polls `client` like a frame loop does (about 200 frames a second) until the
/// request has finished or `limitSeconds` of wall time have passed; returns
/// the number of frames run.
int RunUntilDone(CurlHttpClient& client, const HttpRequestPtr& request, double limitSeconds = 10.0) {
    // The steady clock keeps the limit correct if the system time is set during a run. The 10 s
    // default lies far above the 0.8 s request timeout, so reaching it means the request hung; the
    // loop then just returns, and callers must check IsDone themselves.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int frames = 0;
    // A request that is already finished yields 0 frames without a single Poll.
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
        client.Poll(0.0);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return frames;
}

const TestCertificates& Certificates() {
    // Built on the first call and kept until the program exits, so all servers and clients share
    // one CA and the returned reference stays valid for every test.
    static const TestCertificates certificates;
    return certificates;
}

// Several handlers capture `server` by reference, so it must outlive every request it is still
// answering.
void AddRoutes(LoopbackServer& server) {
    httplib::Server& r = server.Routes();
    r.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    r.Get("/silent", [&server](const httplib::Request&, httplib::Response& res) {
        // Far beyond the 0.8 s total timeout, so the client gives up before any reply exists.
        server.Pause(30.0);
        res.set_content("too late", "text/plain");
    });
    r.Get("/drip", [&server](const httplib::Request&, httplib::Response& res) {
        // The provider is called again for as long as it returns true. With one byte a second,
        // data does arrive but the reply never completes, so a check for mere silence would not
        // end it; the total timeout has to.
        res.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
            sink.write("x", 1);
            return server.Pause(1.0);
        });
    });
    r.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // set_content knows the size, so the length of 8388608 bytes goes out in the headers, 128
        // times the cap, and the client can refuse before reading the body.
        res.set_content(std::string(8 * 1024 * 1024, 'a'), "text/plain");
    });
    r.Get("/endless", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
            const std::string block(16 * 1024, 'b');
            // Chunked replies declare no length, so the cap can only be enforced by counting
            // received bytes: four blocks make exactly 65536, and the fifth goes over. A failed
            // write ends the stream once the client has hung up.
            return sink.write(block.data(), block.size()) && server.Pause(0.0);
        });
    });
    r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    r.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // /hop/N redirects N times before it answers.
    r.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // matches[0] is the whole path and matches[1] the digits; the pattern guarantees at least
        // one digit, so stoi has something to parse.
        const int left = std::stoi(req.matches[1]);
        if (left == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            // /hop/3 leads to /hop/2, /hop/1 and /hop/0, which answers: three redirects, four
            // requests.
            res.set_redirect("/hop/" + std::to_string(left - 1));
        }
    });
}

class HttpClientTest : public ::testing::Test {
protected:
    // Routes are in place before a server starts listening, so no request can find one missing. A
    // failed ASSERT here also keeps the test body from running.
    void SetUp() override {
        AddRoutes(http_);
        AddRoutes(https_);
        AddRoutes(stranger_);
        ASSERT_TRUE(http_.Start());
        ASSERT_TRUE(https_.Start());
        ASSERT_TRUE(stranger_.Start());
    }

    LoopbackServer http_;
    LoopbackServer https_{Certificates().Server()};
    LoopbackServer stranger_{Certificates().Stranger()};
    // Declared last, so it is destroyed first, and its running requests end while the servers
    // still exist.
    CurlHttpClient client_{Certificates().CaFile()};
};

TEST_F(HttpClientTest, FetchesOverHttpAndHttpsWithTheTestCa) {
    for (const LoopbackServer* server : {&http_, &https_}) {
        HttpRequestPtr request = client_.Get(server->Url("/hello"), ShortOptions());
        RunUntilDone(client_, request);
        ASSERT_TRUE(request->IsDone()) << server->Base();
        EXPECT_TRUE(request->Response().ok) << request->Response().error;
        EXPECT_EQ(request->Response().status, 200);
        EXPECT_EQ(request->Response().body, "hello");
        EXPECT_TRUE(request->Response().error.empty());
    }
    EXPECT_EQ(client_.ActiveRequests(), 0u);
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailureWithItsStatus) {
    HttpRequestPtr request = client_.Get(http_.Url("/missing"), ShortOptions());
    RunUntilDone(client_, request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    EXPECT_EQ(request->Response().status, 404);
    EXPECT_NE(request->Response().error.find("404"), std::string::npos);
}

// Both requests are started before the first Poll and share the client, so polling for the first
// also advances the second; the second RunUntilDone may return at once.
TEST_F(HttpClientTest, ThreeRedirectsAreFollowedAndAFourthIsNot) {
    HttpRequestPtr three = client_.Get(http_.Url("/hop/3"), ShortOptions());
    HttpRequestPtr four = client_.Get(http_.Url("/hop/4"), ShortOptions());
    RunUntilDone(client_, three);
    RunUntilDone(client_, four);
    EXPECT_TRUE(three->Response().ok) << three->Response().error;
    EXPECT_EQ(three->Response().body, "arrived");
    EXPECT_FALSE(four->Response().ok);
    EXPECT_TRUE(four->Response().body.empty());
}

struct HostileCase {
    const char* name;
    const char* path;
    bool https;
    bool stranger;       ///< the server's certificate is not trusted
    // Searched for as a substring; "imed out" and "edirect" leave off the first letter so that
    // either capitalisation matches.
    const char* error;   ///< a fragment of the error text
    bool slow;           ///< ends only at the total timeout: many frames pass meanwhile
};

// googletest finds this by argument-dependent lookup; without it, a failing case would be printed
// as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because HttpClientTest already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class HostileServerTest : public HttpClientTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServerTest, FailsAsAValueWhileTheFramesGoOn) {
    const HostileCase& c = GetParam();
    // `stranger` takes precedence over `https`, so the untrusted case reaches stranger_ although
    // both flags are set.
    const LoopbackServer& server = c.stranger ? stranger_ : (c.https ? https_ : http_);
    HttpRequestPtr request = client_.Get(server.Url(c.path), ShortOptions());
    const int frames = RunUntilDone(client_, request);
    ASSERT_TRUE(request->IsDone());
    const auto& response = request->Response();
    EXPECT_FALSE(response.ok);
    EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
    EXPECT_LE(response.body.size(), ShortOptions().maxReplyBytes);
    // 0.8 s of timeout at about 5 ms a frame: Poll never waited for the server.
    if (c.slow) {
        // 0.8 s allows at most about 160 frames; asking for a quarter of that leaves room for a
        // loaded machine, while a Poll that blocked until the timeout would give only a few.
        EXPECT_GT(frames, 40);
    }
    EXPECT_EQ(client_.ActiveRequests(), 0u);
}

// The last argument names each case; googletest accepts only letters, digits and underscores
// there, and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileServerTest,
    ::testing::Values(HostileCase{"NeverAnswers", "/silent", false, false, "imed out", true},
                      HostileCase{"DripsAByteASecond", "/drip", false, false, "imed out", true},
                      HostileCase{"DeclaresAReplyOverTheCap", "/huge", false, false, "larger than 65536", false},
                      HostileCase{"StreamsWithoutEnd", "/endless", false, false, "larger than 65536", false},
                      HostileCase{"RedirectsToAFile", "/to-file", false, false, "file", false},
                      HostileCase{"RedirectsInALoop", "/loop", false, false, "edirect", false},
                      HostileCase{"HttpsWithAnUntrustedCertificate", "/hello", true, true, "certificate", false},
                      HostileCase{"HttpsSilent", "/silent", true, false, "imed out", true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Covers foreign schemes, an empty address, a scheme without a host and a host without a scheme.
// Poll is never called, so each refusal must come from Get itself.
TEST(HttpClientAddresses, OnlyHttpAndHttpsAreFetched) {
    CurlHttpClient client;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x", "", "http://",
                            "127.0.0.1/zelkor.xml"}) {
        HttpRequestPtr request = client.Get(url);
        ASSERT_TRUE(request->IsDone()) << url;  // at once, nothing is sent
        EXPECT_FALSE(request->Response().ok) << url;
        EXPECT_FALSE(request->Response().error.empty()) << url;
        EXPECT_EQ(request->Response().status, 0) << url;
    }
    EXPECT_EQ(client.ActiveRequests(), 0u);
}

TEST(HttpClientAddresses, AClosedPortFailsQuickly) {
    int port = 0;
    {
        // The server lives only in this block: it supplies a port number that was free to bind,
        // and its destruction closes the port before the client connects.
        LoopbackServer server;
        ASSERT_TRUE(server.Start());
        port = server.Port();
    }
    CurlHttpClient client;
    HttpRequestPtr request = client.Get("http://127.0.0.1:" + std::to_string(port) + "/", ShortOptions());
    RunUntilDone(client, request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    // Status 0 means that no HTTP reply came, unlike the 404 case, where the server did answer.
    EXPECT_EQ(request->Response().status, 0);
    EXPECT_FALSE(request->Response().error.empty());
}

TEST_F(HttpClientTest, ACaFileThatNeverEndsIsLeftOutAndTheServerStaysUntrusted) {
    // Must exist before the client, since the message is expected from the client's constructor,
    // before any request is made.
    engine::LogCapture log;
    // /dev/zero never reaches an end, so reading it whole would never return; the 4 MiB limit is
    // what lets the constructor finish.
    CurlHttpClient client("/dev/zero");
    EXPECT_EQ(log.Count("cannot use the CA file ('/dev/zero' is larger than 4 MiB)"), 1);
    HttpRequestPtr plain = client.Get(http_.Url("/hello"), ShortOptions());
    HttpRequestPtr secure = client.Get(https_.Url("/hello"), ShortOptions());
    RunUntilDone(client, plain);
    RunUntilDone(client, secure);
    // Plain HTTP needs no certificates, so losing the CA file must not affect it.
    EXPECT_TRUE(plain->Response().ok) << plain->Response().error;
    ASSERT_TRUE(secure->IsDone());
    EXPECT_FALSE(secure->Response().ok);  // the test CA was never added
}

TEST_F(HttpClientTest, RequestsStillRunningEndAsCancelledWithTheClient) {
    // Declared outside the block so that the handle outlives the client and its final response can
    // still be read.
    HttpRequestPtr request;
    {
        CurlHttpClient client;
        // The silent route keeps the request from completing on its own, so only the client's
        // destruction can end it here.
        request = client.Get(http_.Url("/silent"), ShortOptions());
        client.Poll(0.0);
        EXPECT_EQ(client.ActiveRequests(), 1u);
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    EXPECT_EQ(request->Response().error, "cancelled");
}

}  // namespace
