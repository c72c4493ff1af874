/*
 * Picks the ads service from the no-ads flag and registers it with the engine, adding a
 * frame-driven system when the service keeps a clock of its own.
 */
#include "platform/ads/AdsBackends.h"

#include "platform/ads/AdsService.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/HouseAdsSystem.h"
#include "platform/ads/NoAdsBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

namespace engine {

std::shared_ptr<AdsService> MakeAdsBackend(bool noAds, const Settings& settings) {
    if (noAds) return std::make_shared<NoAdsBackend>();
    return std::make_shared<HouseAdsBackend>(settings.house_ads_seconds);
}

AdsService& InstallAdsBackend(Engine& engine, bool noAds, const Settings& settings, const std::string& gameName) {
    std::shared_ptr<AdsService> service = MakeAdsBackend(noAds, settings);
    engine.GetServices().Set<AdsService>(service);
    // The cast gives null for NoAdsBackend, so that run gets no system; the house backend is
    // shared with its system.
    if (auto house = std::dynamic_pointer_cast<HouseAdsBackend>(service)) {
        engine.AddSystem(std::make_unique<HouseAdsSystem>(engine, house, gameName));
    }
    return *service;
}

}  // namespace engine
