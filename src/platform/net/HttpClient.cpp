/*
 * Turns a request that cannot be started into an ordinary finished one, so callers wait on it and
 * read its response as they would for any other.
 */
#include "platform/net/HttpClient.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/browser/Browser.h"

namespace engine {

HttpRequestPtr HttpClient::RefuseUnlessWebAddress(const std::string& url, const HttpRequestOptions& options) {
    // Null means the address may be fetched, so a client's Get returns early only on a non-null
    // result.
    if (Browser::IsAllowedLink(url)) return nullptr;
    auto request = std::make_shared<HttpRequest>(url, options);
    request->Fail(url.empty() ? "no address given" : "refused address (only http and https are fetched)");
    return request;
}

HttpRequestPtr HttpGet(Engine& engine, const std::string& url, const HttpRequestOptions& options) {
    if (HttpClient* client = engine.GetServices().Get<HttpClient>()) return client->Get(url, options);
    auto request = std::make_shared<HttpRequest>(url, options);
    request->Fail("no HTTP client");
    return request;
}

}  // namespace engine
