#pragma once
// The persistent key–value store: 32-bit integers and texts under text keys.
// An integer key never written reads 0, a text key never written reads "";
// HasKey tells whether a key was ever written. A key holds one kind of value: the
// last write decides it, and reading it as the other kind gives that kind's
// default, except that a text holding a whole decimal number reads as that
// number (held to the 32-bit limits). Keys are case-sensitive.
//
// Besides reading and writing, every store (and every wrapper of one, which
// forwards these) offers the two things the game's saving relies on:
// - commits: the writes between Begin and the matching Commit reach the file
//   together or not at all, so that a game action (a purchase, a claim, a
//   level's reward) is never left half done by a kill or a power cut;
// - health: whether something written is not on file yet, a retry that never
//   waits for another process, and whether the save was found damaged.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Saturating.h"

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    /// Writes at once (at the outermost Commit inside a Begin/Commit pair); a
    /// write that the device cannot keep is logged, kept and tried again, and the
    /// value reads back for the rest of the run in any case.
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    /// Adds `delta` to the integer under `key` (0 when absent), stopping at the
    /// 32-bit limits instead of wrapping; writes and returns the new value.
    std::int32_t AddInt(const std::string& key, std::int32_t delta) {
        const std::int32_t value = SaturatingAdd(GetInt(key), delta);
        SetInt(key, value);
        return value;
    }

    /// Every key with its value as text (integers in decimal), sorted by key.
    virtual std::vector<std::pair<std::string, std::string>> Entries() const = 0;

    // ---- commits ----
    /// Opens a commit: every write until the matching Commit reaches the file in
    /// one transaction, so the next run sees either all of them or none (never a
    /// part, whenever the process dies). Reads see each write at once. Pairs nest:
    /// only the outermost Commit commits. A write outside any pair commits alone.
    virtual void Begin() = 0;
    /// Closes the commit opened by the matching Begin.
    virtual void Commit() = 0;

    // ---- health ----
    /// True while some written value is not on file (it is kept and tried again),
    /// or while the file could not be had at all.
    virtual bool Unsaved() const = 0;
    /// Tries once more, without waiting for another process, what did not reach
    /// the file (and what could not be read of it); true when nothing is left to
    /// do. The frame loop calls it a few times a second while Unsaved().
    virtual bool Retry() = 0;
    /// When this run found its save damaged and started a new one: how many
    /// values were carried over from the damaged file (0 when none could be read).
    /// Empty when the save was found whole.
    virtual std::optional<int> Salvaged() const = 0;

    // ---- a save read late ----
    /// What a run wrote while its save could not be read, by key.
    using Written = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;
    /// How a save that could not be read at the start of the run (another process
    /// held it locked past the start-up wait) joins what the run played meanwhile.
    /// When such a save is read at last (by a Retry), the store holds what the
    /// save holds and calls `merge` inside a commit with what the run wrote
    /// meanwhile; `merge` writes the values to keep. A key it leaves alone keeps
    /// the save's value, or takes the run's when the save has none. Until then
    /// nothing reaches the save. A store that always reads its whole save at the
    /// start never calls it.
    virtual void SetLateReadMerge(std::function<void(const Written& meanwhile)> merge) { (void)merge; }

    // ---- a save carried over ----
    /// Values of an earlier store that this one replaced (the browser's save of
    /// an earlier build, found when this store was still empty), handed over once:
    /// the store holds none of them; the game writes those it can use. Empty for
    /// most stores, and on every later call.
    virtual Written TakeCarriedOver() { return {}; }
};

}  // namespace engine
