/*
 * Adds script commands that check the key-value store and answer at once: they return Done or
 * Failed and never wait for a later frame. The handlers keep a reference to the store, so it must
 * outlive every run of the runner that uses them.
 */
#include "platform/script/StoreCommands.h"

#include "platform/script/ScriptRunner.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

void RegisterStoreCommands(ScriptRunner& runner, KeyValueStore& store) {
    using Step = ScriptRunner::Step;
    runner.RegisterCommand("expect-key", 2, 2,
                           [&store](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
                               const std::string& key = c.args[0];
                               if (!store.HasKey(key)) return ctx.Fail("key " + ScriptRunner::Quote(key) + " is not stored");
                               // Looks for the entry by name to get its value, which must equal
                               // the script word exactly: "1" does not match "1.0". An empty value
                               // is expected by writing `""`.
                               for (const auto& [name, value] : store.Entries()) {
                                   if (name != key) continue;
                                   if (value == c.args[1]) return Step::Done;
                                   return ctx.Fail("key " + ScriptRunner::Quote(key) + " is " + ScriptRunner::Quote(value) +
                                                   ", expected " + ScriptRunner::Quote(c.args[1]));
                               }
                               // Covers a key that HasKey reports but the entries do not list, so
                               // each path returns a step.
                               return ctx.Fail("key " + ScriptRunner::Quote(key) + " is not stored");
                           });
    runner.RegisterCommand("expect-no-key", 1, 1,
                           [&store](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
                               if (!store.HasKey(c.args[0])) return Step::Done;
                               return ctx.Fail("key " + ScriptRunner::Quote(c.args[0]) + " is stored, expected it absent");
                           });
}

}  // namespace engine
