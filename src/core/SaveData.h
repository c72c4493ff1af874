#pragma once
// The game's one way to its save: every stored key is read and written here,
// named from the key table (core/SaveKeys.h). It alone holds the engine's store;
// the wallet, the run state and every screen go through it.
//
// A game action that writes more than one key (a purchase, a claim, a level's
// reward and unlock) holds an Action while it writes, so that its writes reach
// the file as one commit: a kill or a power cut leaves the save as it was before
// the action or as it is after it, never in between.
//
// There is one SaveData per engine, made on first use. An engine without a store
// (only bare test engines) gets a memory store, logged once: the run's values
// then live for the run only.
//
// A save that could not be read at the start of the run (another process held
// it locked) is read later by the store; what the run played meanwhile is then
// merged into it by each key's rule in the table (coins earned meanwhile are
// added, ownership and progress are the union, settings are the run's, the daily
// reward's calendar is the save's), and `merged` tells the holders of copies (the
// game manager's balances and record) to read them again.
//
// A save carried over from an earlier store (the browser's save of an earlier
// build, engine::KeyValueStore::TakeCarriedOver) is written when the SaveData is
// made, as one action, before anything reads the save: each value the key table
// admits (an integer key's whole number within its range, a text key's text, and
// the player's graphics setting); the others are left out, logged.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/SaveKeys.h"
#include "platform/core/Signal.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class SaveData {
public:
    /// The save of `engine`'s run.
    static SaveData& Of(engine::Engine& engine);

    explicit SaveData(engine::KeyValueStore& store);

    /// The stored value; 0 or "" when the key was never written.
    std::int32_t Get(const IntKey& key) const;
    std::string Get(const TextKey& key) const;
    bool Has(const IntKey& key) const;
    bool Has(const TextKey& key) const;

    /// Stores `value` under `key` at once (at the end of the action when one is
    /// open). A value outside the key's range is stored as given and logged.
    void Set(const IntKey& key, std::int32_t value);
    void Set(const TextKey& key, const std::string& value);
    /// Adds `delta` (the stored value is 0 when absent), stopping at the 32-bit
    /// limits; stores and returns the new value.
    std::int32_t Add(const IntKey& key, std::int32_t delta);

    /// Stores the key's first value when the key is missing; true when it did.
    /// A key without a first value in the table is left alone (logged).
    bool SetFirst(const IntKey& key);
    bool SetFirst(const TextKey& key);
    /// Stores `value` as the first value of a key whose first value is of the
    /// moment (the daily reward's date) when the key is missing; true when it did.
    bool SetFirst(const TextKey& key, const std::string& value);
    /// Stores the key's first value whether or not the key is there (a set of
    /// first values written together, such as the first garage visit's).
    void ResetToFirst(const IntKey& key);
    void ResetToFirst(const TextKey& key);

    /// The player's graphics setting, a key the engine's renderer owns
    /// (engine::GraphicsSetting): the fixed level, or nothing for auto.
    std::optional<engine::GraphicsQuality> GraphicsSetting() const;
    void SetGraphicsSetting(std::optional<engine::GraphicsQuality> fixed);

    /// Fired after a save read late has been merged with what the run played.
    engine::Signal<> merged;

    /// Holds one game action: the writes made while it lives reach the file in
    /// one commit when it ends (the outermost one, when actions nest).
    class Action {
    public:
        explicit Action(SaveData& save);
        explicit Action(engine::Engine& engine) : Action(SaveData::Of(engine)) {}
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        engine::KeyValueStore& store_;
    };

private:
    static void CheckRange(const IntKey& key, std::int32_t value);
    /// Notes the value `key` had before this run first wrote it (`first` when
    /// the run wrote its first value), for the merge of a save read late.
    void NoteBaseline(const IntKey& key, std::optional<std::int32_t> first = std::nullopt);
    /// Brings what the run wrote while the save could not be read together with
    /// the save, which the store now holds.
    void Merge(const engine::KeyValueStore::Written& meanwhile);
    /// Writes the values of an earlier store that the key table admits.
    void CarryOver(const engine::KeyValueStore::Written& carried);

    engine::KeyValueStore* store_;
    std::map<std::string, std::int32_t, std::less<>> baselines_;
};

}  // namespace game
