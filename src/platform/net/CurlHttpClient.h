#pragma once
// The network form of the HTTP service, on libcurl's multi interface driven by
// a worker thread of its own, started with the first request: name look-ups,
// connections, TLS handshakes (the first of which reads the CA bundle) and
// transfers all run there, so none of them costs a frame; Poll, once a frame
// on the main loop, only finishes the requests whose transfers ended.
//
// Per request: the connect and total timeouts and the reply cap of its
// options, at most three redirects and only to http or https, TLS certificates
// and host names always verified. The system's CA bundle is trusted, plus the
// extra CA file given at construction (a loopback test server's own CA).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace engine {

class CurlHttpClient final : public HttpClient {
public:
    /// `extraCaFile`: PEM file of further CAs to trust ("" for none; an unreadable
    /// file is logged and left out).
    explicit CurlHttpClient(const std::string& extraCaFile = "");
    /// Stops the worker; requests still running end as failed ("cancelled").
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestPtr Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    void Poll(double now) override;
    std::size_t ActiveRequests() const override { return running_.size(); }

private:
    struct Transfer;
    struct Worker;

    /// Makes the transfer set and starts the worker on the first request (libcurl is loaded
    /// then too); false when there is none, and every request fails.
    bool Started();
    /// The worker thread's loop: adds new transfers, moves them on, hands back those that ended.
    void Run();

    std::string caBundle_;  ///< system bundle + extra CAs; empty: curl's default
    /// Requests started and not yet finished (main loop only), by their transfer.
    std::vector<std::pair<const Transfer*, HttpRequestPtr>> running_;
    std::unique_ptr<Worker> worker_;
    bool started_ = false;  ///< Started() has run
};

}  // namespace engine
