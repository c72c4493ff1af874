#include "platform/ads/HouseAdsSystem.h"

#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/HouseAdsOverlay.h"
#include "platform/core/Engine.h"

namespace engine {

HouseAdsSystem::HouseAdsSystem(Engine& engine, std::shared_ptr<HouseAdsBackend> backend, const std::string& gameName)
    : backend_(std::move(backend)), overlay_(std::make_unique<HouseAdsOverlay>(engine, *backend_, gameName)) {
    backend_->SetPresenter(overlay_.get());
}

HouseAdsSystem::~HouseAdsSystem() { backend_->SetPresenter(nullptr); }

void HouseAdsSystem::AfterRoutines(Engine& engine, double /*dt*/) {
    overlay_->DropClosed();
    backend_->Tick(engine.Clock().UnscaledDeltaTime());
}

}  // namespace engine
