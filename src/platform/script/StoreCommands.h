#pragma once
// Script commands that read the save store.

namespace engine {

class KeyValueStore;
class ScriptRunner;

/// `expect-key KEY VALUE` (the key is stored and its value, in decimal for an
/// integer, is VALUE) and `expect-no-key KEY`.
void RegisterStoreCommands(ScriptRunner& runner, KeyValueStore& store);

}  // namespace engine
