/*
 * Gives the shared backend its presenter while this system lives and offers the back key to an
 * open ad. After the routines it frees what was closed earlier before it ticks the backend.
 */
#include "platform/ads/HouseAdsSystem.h"

#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/HouseAdsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace engine {

HouseAdsSystem::HouseAdsSystem(Engine& engine, std::shared_ptr<HouseAdsBackend> backend, const std::string& gameName)
    : backend_(std::move(backend)), overlay_(std::make_unique<HouseAdsOverlay>(engine, *backend_, gameName)) {
    backend_->SetPresenter(overlay_.get());
}

// The backend is shared and may outlive the overlay, so its pointer is cleared before the overlay
// is destroyed.
HouseAdsSystem::~HouseAdsSystem() { backend_->SetPresenter(nullptr); }

void HouseAdsSystem::PollInput(Engine& engine) {
    InputSystem* input = InputSystem::Of(engine);
    if (input == nullptr || !input->BackPressed() || backend_->Showing() == HouseAdKind::None) return;
    input->ConsumeKeyDown(Key::Back);
    if (backend_->Showing() == HouseAdKind::FullScreenAd) backend_->CloseFullScreenAd();
}

void HouseAdsSystem::AfterRoutines(Engine& engine, double /*dt*/) {
    overlay_->DropClosed();
    backend_->Tick(engine.Clock().UnscaledDeltaTime());
}

}  // namespace engine
