/*
 * Passes the game's ad calls on to the ads service of whichever engine is current. Each operation
 * asks Service() afresh and keeps no pointer between calls, so a change of engine takes effect at
 * the next call. Without an engine or a service the queries answer false or 0 and the commands do
 * nothing; only start and AddListener log it.
 */
#include "core/AdsGateway.h"

#include "platform/ads/AdsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game {

AdsGateway::VideoRewardedNotification AdsGateway::onVideoRewarded;

// Either the engine or its service can be absent; both cases come out as null, so callers need a
// single check.
engine::AdsService* AdsGateway::Service() {
    engine::Engine* e = engine::Engine::Current();
    return e != nullptr ? e->GetServices().Get<engine::AdsService>() : nullptr;
}

int AdsGateway::VideoRewardedNotification::AddListener(std::function<void()> handler, const engine::Object* owner) {
    engine::AdsService* ads = Service();
    if (ads == nullptr) {
        engine::LogWarning("ads: no ads service; the reward handler is not registered");
        return 0;
    }
    // The service holds the handler, not the gateway, so the id has meaning only for the service
    // that is current at this moment.
    return ads->OnVideoRewarded().AddListener(std::move(handler), owner);
}

void AdsGateway::VideoRewardedNotification::RemoveListener(int id) {
    if (engine::AdsService* ads = Service()) ads->OnVideoRewarded().RemoveListener(id);
}

size_t AdsGateway::VideoRewardedNotification::ListenerCount() const {
    engine::AdsService* ads = Service();
    return ads != nullptr ? ads->OnVideoRewarded().ListenerCount() : 0;
}

void AdsGateway::start(const std::string& appKey) {
    if (engine::AdsService* ads = Service()) {
        ads->Start(appKey);
    } else {
        engine::LogWarning("ads: no ads service; ads stay off");
    }
}

void AdsGateway::notifyPause(bool paused) {
    if (engine::AdsService* ads = Service()) ads->NotifyPause(paused);
}

void AdsGateway::prepareFullScreenAd() {
    if (engine::AdsService* ads = Service()) ads->PrepareFullScreenAd();
}

bool AdsGateway::fullScreenAdReady() {
    engine::AdsService* ads = Service();
    // The null test short-circuits, so a missing service reads as not ready.
    return ads != nullptr && ads->FullScreenAdReady();
}

void AdsGateway::showFullScreenAd() {
    if (engine::AdsService* ads = Service()) ads->ShowFullScreenAd();
}

bool AdsGateway::rewardedVideoReady() {
    engine::AdsService* ads = Service();
    return ads != nullptr && ads->RewardedVideoReady();
}

void AdsGateway::playRewardedVideo() {
    if (engine::AdsService* ads = Service()) ads->PlayRewardedVideo();
}

void AdsGateway::prepareTopBanner() {
    if (engine::AdsService* ads = Service()) ads->PrepareTopBanner();
}

void AdsGateway::revealBanner() {
    if (engine::AdsService* ads = Service()) ads->RevealBanner();
}

}  // namespace game
