#pragma once
// The engine's HTTP service: GET requests that run beside the frame. Get never
// blocks; the client's Poll, called once a frame by the HttpSystem, moves the
// transfers on and finishes the requests that ended. Only http and https
// addresses are fetched: any other request fails at once.
//
// Forms: CurlHttpClient (the network), ScriptedHttpClient (canned replies for
// headless runs and tests; with no replies it is an offline network).

#include <cstddef>
#include <string>

#include "platform/net/HttpRequest.h"

namespace engine {

class Engine;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Starts a GET of `url`. A refused address (not http or https) gives a
    /// request that has already failed.
    virtual HttpRequestPtr Get(const std::string& url, const HttpRequestOptions& options = {}) = 0;
    /// Moves the transfers on and finishes those that ended; `now` is the
    /// engine's unscaled time in seconds. Called once a frame.
    virtual void Poll(double now) = 0;
    /// Requests started and not yet finished.
    virtual std::size_t ActiveRequests() const = 0;

protected:
    /// A request that has already failed when `url` may not be fetched; null otherwise.
    static HttpRequestPtr RefuseUnlessWebAddress(const std::string& url, const HttpRequestOptions& options);
};

/// A GET through the engine's HTTP service; a request that has already failed
/// ("no HTTP client") when the engine has none.
HttpRequestPtr HttpGet(Engine& engine, const std::string& url, const HttpRequestOptions& options = {});

}  // namespace engine
