#pragma once
// One HTTP GET: what was asked for, with which limits, and how it ended.
// Requests are made by an HttpClient and finish on the main loop (in the
// client's Poll); a routine waits for one with `co_await request->Wait()`.
// Every failure ends as a value in the response, never as an exception.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Routine.h"

namespace engine {

/// Limits of one request. The defaults suit a small download on a phone line.
struct HttpRequestOptions {
    /// Seconds allowed for reaching the server (name look-up, TCP and TLS set-up).
    double connectTimeoutSeconds = 10.0;
    /// Seconds allowed for the whole request, redirects and reply included.
    double totalTimeoutSeconds = 30.0;
    /// Largest reply body accepted, in bytes; a longer reply fails the request.
    std::size_t maxReplyBytes = 1024 * 1024;
    /// Redirects followed (http and https only); never more than kMaxRedirects.
    int maxRedirects = 3;

    static constexpr int kMaxRedirects = 3;

    /// The defaults with these timeouts (seconds) and reply cap (bytes).
    static HttpRequestOptions Limits(double connectSeconds, double totalSeconds, std::size_t maxBytes) {
        HttpRequestOptions o;
        o.connectTimeoutSeconds = connectSeconds;
        o.totalTimeoutSeconds = totalSeconds;
        o.maxReplyBytes = maxBytes;
        return o;
    }
};

struct HttpResponse {
    /// True when the reply arrived in full with a status of 200–299.
    bool ok = false;
    /// HTTP status of the last reply; 0 when no reply was received.
    int status = 0;
    /// Why the request failed (empty when `ok`).
    std::string error;
    /// The reply body (also kept for an error status; empty for a failed transfer).
    std::string body;
};

class HttpRequest {
public:
    HttpRequest(std::string url, HttpRequestOptions options)
        : url_(std::move(url)), options_(options), done_(MakeCompletion()) {}

    const std::string& Url() const { return url_; }
    const HttpRequestOptions& Options() const { return options_; }
    bool IsDone() const { return done_->IsDone(); }
    /// The outcome; meaningful once IsDone().
    const HttpResponse& Response() const { return response_; }
    const Completion& Done() const { return done_; }
    /// `co_await request->Wait()` resumes the routine in the frame the request finished.
    WaitFor Wait() const { return WaitFor(done_); }

    /// Ends the request with `response` (clients only; a second call is ignored).
    void Finish(HttpResponse response);
    /// Ends the request as failed with `error`.
    void Fail(std::string error);

private:
    std::string url_;
    HttpRequestOptions options_;
    HttpResponse response_;
    Completion done_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace engine
