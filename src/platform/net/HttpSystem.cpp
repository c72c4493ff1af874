/*
 * Hands the engine's unscaled time to the registered HTTP client when input is polled; without a
 * client it does nothing.
 */
#include "platform/net/HttpSystem.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace engine {

void HttpSystem::PollInput(Engine& engine) {
    if (HttpClient* client = engine.GetServices().Get<HttpClient>()) client->Poll(engine.Clock().UnscaledTime());
}

}  // namespace engine
