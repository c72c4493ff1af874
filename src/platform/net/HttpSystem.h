#pragma once
// Drives the engine's HTTP service from the main loop: polls the registered
// HttpClient at the start of every frame, so that routines waiting for a
// request resume in that frame's routine pass.

#include "platform/core/EngineSystem.h"

namespace engine {

class HttpSystem final : public EngineSystem {
public:
    void PollInput(Engine& engine) override;
};

}  // namespace engine
