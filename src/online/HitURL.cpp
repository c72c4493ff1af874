/*
 * Sends one counting request at start-up and logs how it ended. Awake leaves early if the marker
 * is stored or no host is set; otherwise it starts the request, hands it to WaitForRequest and
 * stores the marker without waiting for the reply.
 */
#include "online/HitURL.h"

#include "core/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"

namespace game {

using namespace engine;

HttpRequestOptions HitURL::RequestDefaults() { return HttpRequestOptions::Limits(10.0, 30.0, 64 * 1024); }

void HitURL::Awake() {
    SaveData& save = SaveData::Of(GetEngine());
    if (save.Has(SaveKeys::UniqueUser)) return;
    const Settings* settings = GetEngine().GetServices().Get<Settings>();
    const std::string host = settings != nullptr ? settings->counter_host : std::string();
    if (host.empty()) return;
    const std::string scheme = settings->counter_scheme.empty() ? "http" : settings->counter_scheme;
    HttpRequestPtr request = HttpGet(GetEngine(), scheme + "://" + host + kCounterPath, requestOptions);
    StartCoroutine(WaitForRequest(request));
    save.Set(SaveKeys::UniqueUser, 1);
}

// The request is taken by value so that the coroutine shares ownership of it after Awake has
// returned.
Routine HitURL::WaitForRequest(HttpRequestPtr request) {
    co_await request->Wait();
    const HttpResponse& reply = request->Response();
    if (!reply.ok) {
        LogWarning("WWW Error: " + reply.error);
    } else {
        LogWarning("WWW Ok!: " + LoggedReply(reply.body));
    }
}

std::string HitURL::LoggedReply(const std::string& reply) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : reply.substr(0, kLoggedReply)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters. As unsigned, 0xC3 becomes the four characters \xc3.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += u < 0x20 || u == 0x7f ? '?' : c;
        }
    }
    return out;
}

}  // namespace game
