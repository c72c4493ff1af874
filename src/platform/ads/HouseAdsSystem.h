#pragma once
// Runs the house ads in the frame: once a frame, after the routines, it advances
// the open ad by the frame's real (unscaled) time, and it shows the ads through
// a HouseAdsOverlay. Added to the engine by InstallAdsBackend.

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"

namespace engine {

class HouseAdsBackend;
class HouseAdsOverlay;

class HouseAdsSystem final : public EngineSystem {
public:
    /// The ads show `gameName` as the game they advertise.
    HouseAdsSystem(Engine& engine, std::shared_ptr<HouseAdsBackend> backend, const std::string& gameName);
    ~HouseAdsSystem() override;

    /// While an ad is up the back key is the ad's: it closes a full-screen ad (as
    /// its close button does) and does nothing to a rewarded video, which has to
    /// play to its end; either way the scene under the ad never sees it.
    void PollInput(Engine& engine) override;
    void AfterRoutines(Engine& engine, double dt) override;

    HouseAdsBackend& Backend() const { return *backend_; }
    HouseAdsOverlay& Overlay() const { return *overlay_; }

private:
    std::shared_ptr<HouseAdsBackend> backend_;
    std::unique_ptr<HouseAdsOverlay> overlay_;
};

}  // namespace engine
