#pragma once
// The HTTP service without a network: canned replies by address, each after a
// delay of unscaled seconds, for headless runs and tests. An address without a
// reply fails like an unreachable host, so an empty ScriptedHttpClient is an
// offline network. Replies honour the request's reply cap; every request is
// recorded.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace engine {

class ScriptedHttpClient final : public HttpClient {
public:
    struct Reply {
        int status = 200;
        std::string body;
        /// Non-empty: the transfer fails with this text (no status, no body).
        std::string error;
        /// Unscaled seconds between the request and its end.
        double delaySeconds = 0.0;
    };

    /// Serves `reply` for every later request of `url` (replacing an earlier one).
    void Route(const std::string& url, Reply reply);
    void Unroute(const std::string& url) { routes_.erase(url); }
    /// Every address asked for, in order (refused ones too).
    const std::vector<std::string>& Requested() const { return requested_; }
    /// How often `url` was asked for.
    int RequestCount(const std::string& url) const;

    HttpRequestPtr Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    void Poll(double now) override;
    std::size_t ActiveRequests() const override { return pending_.size(); }

private:
    struct Pending {
        HttpRequestPtr request;
        Reply reply;
        double due;
    };
    static HttpResponse Answer(const HttpRequest& request, const Reply& reply);

    std::map<std::string, Reply> routes_;
    std::vector<std::string> requested_;
    std::vector<Pending> pending_;
    double now_ = 0.0;
};

}  // namespace engine
