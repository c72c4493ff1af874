#pragma once
// The HTTP client that reaches the real network on this platform: libcurl on
// the desktop (CurlHttpClient), the page's fetch() in a browser (FetchHttpClient).

#include <memory>
#include <string>

namespace engine {

class HttpClient;

/// `extraCaFile`: PEM file of further CAs to trust where the platform allows
/// it ("" for none).
std::shared_ptr<HttpClient> MakeNetworkHttpClient(const std::string& extraCaFile);

}  // namespace engine
