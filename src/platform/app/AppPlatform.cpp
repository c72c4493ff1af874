#include "platform/app/AppPlatform.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"

namespace engine {

namespace {

/// No window and no sound device; frames of exactly 1/60 s as fast as the CPU allows.
class HeadlessPlatform final : public AppPlatform {
public:
    bool BeginFrame() override { return true; }
    double FrameDelta() override { return FrameClock::kHeadlessFrameTime; }
};

}  // namespace

std::unique_ptr<AppPlatform> AppPlatform::Create(Engine& /*engine*/, const CommandLine& options, std::string& error) {
    if (!options.headless) {
        error = "this build has no window yet; run with --headless";
        return nullptr;
    }
    return std::make_unique<HeadlessPlatform>();
}

std::string AssetsFolder() {
    if (const char* env = std::getenv("TRAINSIM_ASSETS"); env != nullptr && env[0] != '\0') return env;
    return TRAINSIM_ASSETS_DIR;
}

}  // namespace engine
