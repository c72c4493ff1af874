#include "platform/net/HttpSystem.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace engine {

void HttpSystem::Install(Engine& engine, std::shared_ptr<HttpClient> client) {
    engine.GetServices().Set<HttpClient>(std::move(client));
    if (engine.GetSystem<HttpSystem>() == nullptr) engine.AddSystem(std::make_unique<HttpSystem>());
}

void HttpSystem::PollInput(Engine& engine) {
    if (HttpClient* client = engine.GetServices().Get<HttpClient>()) client->Poll(engine.Clock().UnscaledTime());
}

}  // namespace engine
