#pragma once
// The process-wide values of the engine and the game (shared globals, static
// flags, `instance` references, requests made before a scene loads) and the one
// call that puts them all back to what a fresh process has. Tests call
// ResetProcessState() before and after each run of the game in-process, so that
// no test sees what an earlier one left behind.
//
// Whoever adds such a value registers its reset once, in the .cpp that defines
// it, so the reset is linked in wherever the value is:
//
//   engine::Ref<Orbit> Orbit::instance;
//   namespace {
//   const engine::ProcessReset kResetInstance([] { Orbit::instance.Reset(); });
//   }

#include <functional>

namespace engine {

/// Registers `reset` with ResetProcessState for the life of the process; meant
/// for namespace-scope objects (registration during static initialisation is safe).
class ProcessReset {
public:
    explicit ProcessReset(std::function<void()> reset);
};

/// Runs every registered reset, in the order they were registered.
void ResetProcessState();

}  // namespace engine
