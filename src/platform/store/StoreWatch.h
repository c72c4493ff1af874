#pragma once
// Keeps the player told about the save store and keeps trying to save: once a
// frame it looks at the run's store and
// - shows "StoreSalvaged" for a while at the start of a run whose save was found
//   damaged and rebuilt from what could be read;
// - shows "StoreUnsaved" ("Progress cannot be saved") for as long as written
//   values are not on file, and tries to write them again every second of real
//   time.
// It works through the store interface alone, so it watches any store and any
// wrapper of one (the browser build's).

#include "platform/core/EngineSystem.h"

namespace engine {

class StoreWatch final : public EngineSystem {
public:
    static constexpr const char* kUnsavedId = "StoreUnsaved";
    static constexpr const char* kSalvagedId = "StoreSalvaged";
    static constexpr const char* kUnsavedText = "Progress cannot be saved";
    /// Real seconds between tries to write what is pending (a try never waits).
    static constexpr double kRetrySeconds = 1.0;
    /// Real seconds the damaged-save notice stays.
    static constexpr double kSalvagedSeconds = 8.0;

    void AfterRoutines(Engine& engine, double dt) override;

private:
    bool told_ = false;
    double sinceRetry_ = 0.0;
};

}  // namespace engine
