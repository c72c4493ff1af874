/*
 * Ends a request at most once; failures take the same path as replies.
 */
#include "platform/net/HttpRequest.h"

#include <utility>

namespace engine {

void HttpRequest::Finish(HttpResponse response) {
    if (done_->IsDone()) return;
    // Stored before SetDone, so whoever sees the completion finds the outcome.
    response_ = std::move(response);
    done_->SetDone();
}

void HttpRequest::Fail(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    Finish(std::move(response));
}

}  // namespace engine
