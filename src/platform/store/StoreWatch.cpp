/*
 * Reads the store's health after the routines of a frame and turns it into notices. An unsaved
 * store is retried on a timer that runs on unscaled time.
 */
#include "platform/store/StoreWatch.h"

#include "platform/core/Engine.h"
#include "platform/core/Notices.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

void StoreWatch::AfterRoutines(Engine& engine, double /*dt*/) {
    KeyValueStore* store = engine.GetServices().Get<KeyValueStore>();
    Notices* notices = engine.GetServices().Get<Notices>();
    if (store == nullptr || notices == nullptr) return;
    // The flag is set whatever the answer, so Salvaged() is asked once per watch.
    if (!told_) {
        told_ = true;
        if (const std::optional<int> salvaged = store->Salvaged()) {
            notices->ShowFor(kSalvagedId,
                             *salvaged > 0 ? "Your save was damaged: what could be read was kept"
                                                   : "Your save was damaged and could not be read",
                             kSalvagedSeconds);
        }
    }
    if (store->Unsaved()) {
        sinceRetry_ += engine.Clock().UnscaledDeltaTime();
        if (sinceRetry_ >= kRetrySeconds) {
            sinceRetry_ = 0.0;
            store->Retry();
        }
    } else {
        sinceRetry_ = 0.0;
    }
    // Asked again because the Retry() above may have saved everything, which clears the notice in
    // the same frame.
    if (store->Unsaved()) {
        notices->ShowLasting(kUnsavedId, kUnsavedText);
    } else {
        notices->Clear(kUnsavedId);
    }
}

}  // namespace engine
