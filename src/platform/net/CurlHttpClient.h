#pragma once
// The network form of the HTTP service, on libcurl's multi interface: every
// transfer runs without blocking and moves on in Poll, once a frame.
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
    /// Requests still running end as failed ("cancelled").
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestPtr Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    void Poll(double now) override;
    std::size_t ActiveRequests() const override { return transfers_.size(); }

private:
    struct Transfer;

    void FinishTransfer(Transfer& transfer, int curlCode);
    void Remove(Transfer& transfer);

    void* multi_ = nullptr;            ///< CURLM*
    std::string caBundle_;             ///< system bundle + extra CAs; empty: curl's default
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
