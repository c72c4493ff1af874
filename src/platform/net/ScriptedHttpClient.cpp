/*
 * Plays back replies against a clock that moves only in Poll. Get settles most of the outcome at
 * once, copying the route and applying the timeout, and queues it with a due time. Poll later
 * finishes the due requests through Answer, which applies the reply cap and the status check.
 * Changing a route therefore leaves requests already queued as they were.
 */
#include "platform/net/ScriptedHttpClient.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {

void ScriptedHttpClient::Route(const std::string& url, Reply reply) { routes_[url] = std::move(reply); }

int ScriptedHttpClient::RequestCount(const std::string& url) const {
    return static_cast<int>(std::count(requested_.begin(), requested_.end(), url));
}

HttpRequestPtr ScriptedHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    requested_.push_back(url);
    if (HttpRequestPtr refused = RefuseUnlessWebAddress(url, options)) return refused;
    auto request = std::make_shared<HttpRequest>(url, options);
    Reply reply;
    if (const auto it = routes_.find(url); it != routes_.end()) {
        reply = it->second;
    } else {
        reply.status = 0;
        reply.error = "could not reach the server";
    }
    // A timeout ends the request first when the reply would come later.
    if (reply.delaySeconds > options.totalTimeoutSeconds) {
        // With a delay of 5 s and a total timeout of 2 s the request fails 2 s after its start; a
        // delay equal to the timeout still delivers the reply.
        reply.delaySeconds = options.totalTimeoutSeconds;
        reply.status = 0;
        reply.body.clear();
        reply.error = "timed out";
    }
    // Counted from the last Poll (0 before the first), with a negative delay taken as none. Even
    // an undelayed reply waits for the next Poll.
    const double due = now_ + std::max(0.0, reply.delaySeconds);
    pending_.push_back(Pending{request, std::move(reply), due});
    return request;
}

void ScriptedHttpClient::Poll(double now) {
    now_ = now;
    // Finishing a request may start another (a routine resumes later, not here),
    // so the due ones are taken out first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance keeps rounding in start plus delay from pushing a reply into a later
        // frame.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.request->Finish(Answer(*p.request, p.reply));
}

HttpResponse ScriptedHttpClient::Answer(const HttpRequest& request, const Reply& reply) {
    HttpResponse response;
    if (!reply.error.empty()) {
        response.error = reply.error;
        return response;
    }
    response.status = reply.status;
    // An oversized reply keeps its status but loses its body; one of exactly the cap passes.
    if (reply.body.size() > request.Options().maxReplyBytes) {
        response.error = "reply larger than " + std::to_string(request.Options().maxReplyBytes) + " bytes";
        return response;
    }
    response.body = reply.body;
    response.ok = reply.status >= 200 && reply.status <= 299;
    if (!response.ok) response.error = "HTTP status " + std::to_string(reply.status);
    return response;
}

}  // namespace engine
