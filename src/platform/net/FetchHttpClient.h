#pragma once
// The browser form of the HTTP service (the web build): every request is the
// page's own fetch(), running beside the frame and picked up in Poll, once a
// frame. The same rules as on the desktop where a browser lets us keep them:
// only http and https, also after redirects; the reply cap, checked while the
// body streams in; the total timeout (the browser has no separate connect
// phase to time). The browser itself verifies TLS with its own trust store and
// follows at most its own number of redirects, never to other schemes.

#include <cstddef>
#include <vector>

#include "platform/net/HttpClient.h"

namespace engine {

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() = default;
    /// Requests still running are aborted and end as failed ("cancelled").
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestPtr Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    void Poll(double now) override;
    std::size_t ActiveRequests() const override { return transfers_.size(); }

private:
    struct Transfer {
        int id = 0;
        HttpRequestPtr request;
    };
    std::vector<Transfer> transfers_;
};

}  // namespace engine
