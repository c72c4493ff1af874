#pragma once
// Drives the engine's HTTP service from the main loop: polls the registered
// HttpClient at the start of every frame, so that routines waiting for a
// request resume in that frame's routine pass.

#include <memory>

#include "platform/core/EngineSystem.h"

namespace engine {

class HttpClient;

class HttpSystem final : public EngineSystem {
public:
    /// Registers `client` as the engine's HTTP service and adds the system that polls it.
    static void Install(Engine& engine, std::shared_ptr<HttpClient> client);

    void PollInput(Engine& engine) override;
};

}  // namespace engine
