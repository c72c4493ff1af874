#pragma once
// Script commands that read the save store, and the opening of the profile's store.

#include <memory>
#include <string>

namespace engine {

class KeyValueStore;
class ScriptRunner;

/// `expect-key KEY VALUE` (the key is stored and its value, in decimal for an
/// integer, is VALUE) and `expect-no-key KEY`.
void RegisterStoreCommands(ScriptRunner& runner, KeyValueStore& store);

/// The profile folder's persistent store; falls back to a memory store (logged)
/// when no file store can be had.
std::shared_ptr<KeyValueStore> OpenProfileStore(const std::string& profileFolder);

}  // namespace engine
