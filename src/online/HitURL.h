#pragma once
// The one-time install ping: the first time the game runs on a device, one
// plain-HTTP GET to the counter host (the counter_host setting) at
// "/counterapp/api/api/clickcount/zelkor5". "UniqueUser" is stored in the same
// step the request is sent, so the ping is never sent again on this device,
// whatever its outcome; the outcome goes to the log only ("WWW Ok!: " with the
// first 200 bytes of the reply in ASCII, or "WWW Error: " with the error). With no
// counter host nothing is sent and nothing is stored, so a later build that
// has a host still counts the device once.

#include <string>

#include "platform/core/Component.h"
#include "platform/net/HttpRequest.h"

namespace game {

class HitURL : public engine::Component {
public:
    static constexpr const char* kCounterPath = "/counterapp/api/api/clickcount/zelkor5";
    /// Stored 1 when the ping has been sent; only its presence is tested.
    /// Characters of the reply written to the log.
    static constexpr std::size_t kLoggedReply = 200;

    /// Limits of the ping: 64 KiB of reply, 10 s to connect, 30 s in all.
    engine::HttpRequestOptions requestOptions = RequestDefaults();
    static engine::HttpRequestOptions RequestDefaults();

    /// The start-up step: sends the ping unless this device was counted.
    void Awake() override;

    /// Waits for `request` to end and logs its outcome.
    engine::Routine WaitForRequest(engine::HttpRequestPtr request);

    /// The reply as logged: its first 200 bytes, control characters as '?' and
    /// bytes of 0x80 and above as "\xNN", so the log holds plain ASCII whatever
    /// the server sends.
    static std::string LoggedReply(const std::string& reply);
};

}  // namespace game
