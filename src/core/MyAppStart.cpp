/*
 * Starts the ads service with the configured key and relays the app's pause state to it through
 * AdsGateway.
 */
#include "core/MyAppStart.h"

#include "core/AdsGateway.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

namespace game {

void MyAppStart::Start() {
    // Without registered settings appKey keeps its present value, empty by default, and is still
    // passed on.
    if (const auto* settings = GetEngine().GetServices().Get<engine::Settings>()) appKey = settings->ads_app_key;
    AdsGateway::start(appKey);
}

void MyAppStart::OnApplicationPause(bool paused) { AdsGateway::notifyPause(paused); }

int MyAppStart::ForwardApplicationPause(engine::Engine& engine, bool paused) {
    int count = 0;
    for (MyAppStart* starter : engine.Scenes().FindObjectsOfType<MyAppStart>()) {
        starter->OnApplicationPause(paused);
        ++count;
    }
    return count;
}

}  // namespace game
