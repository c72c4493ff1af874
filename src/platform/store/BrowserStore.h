#pragma once
// The save store of the browser build. Values live in memory (reads never wait)
// and reach the browser's own storage in batches through a Channel: Flush(),
// once a frame, sends what was written since the last batch as one batch, which
// the channel writes all or nothing (one IndexedDB transaction). One batch is on
// its way at a time, so the writes land in the order they were made.
//
// A commit (Begin ... Commit) is never cut in two: no batch is sent while one is
// open, so its writes go out in one batch.
//
// A batch that fails (storage full, refused, or missing altogether) puts its
// values back among the unsent ones, unless they were written again since; the
// store then waits for Retry() (the store watch calls it every few seconds)
// instead of trying every frame, and Unsaved() is true until a batch lands.
// When the saved game could not be read at the start, the store runs on the
// defaults and Unsaved() stays true until a batch has been written (the channel
// lets a batch through only where no unread save would be overwritten).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/MemoryStore.h"

namespace engine {

class BrowserStore final : public KeyValueStore {
public:
    using Value = MemoryStore::Value;
    using Values = std::map<std::string, Value, std::less<>>;

    /// Where the values go: the page's storage, or a test's stand-in.
    class Channel {
    public:
        enum class State { Writing, Written, Failed };
        virtual ~Channel() = default;
        /// Starts writing `values` as one all-or-nothing batch; returns its id.
        virtual int Send(const Values& values) = 0;
        /// How batch `id` stands. Once it has answered Written or Failed it is
        /// not asked again.
        virtual State StateOf(int id) = 0;
    };

    /// `saved` is what the browser holds, or nothing when it could not be read;
    /// `carried` what the page found of an earlier build's save (TakeCarriedOver).
    BrowserStore(std::unique_ptr<Channel> channel, std::optional<Values> saved, Values carried = {});

    std::int32_t GetInt(const std::string& key) const override { return cache_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return cache_.GetString(key); }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }
    void SetInt(const std::string& key, std::int32_t value) override { Write(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Write(key, value); }
    std::vector<std::pair<std::string, std::string>> Entries() const override { return cache_.Entries(); }

    void Begin() override { ++open_; }
    void Commit() override {
        if (open_ > 0) --open_;
    }

    /// Notes how the batch on its way ended and, unless the last one failed,
    /// sends the values written since as the next batch. Once a frame.
    void Flush();
    /// Sends the unsaved values again now (when no batch is on its way); true
    /// when nothing is left to save.
    bool Retry() override;

    /// True while written values are known not to have reached the browser's
    /// storage (a batch failed, or the saved game could not be read at all).
    bool Unsaved() const override { return !readable_ || (failed_ && (inFlight_ || !unsent_.empty())); }
    /// The browser keeps its storage whole or not at all: never found damaged.
    std::optional<int> Salvaged() const override { return std::nullopt; }
    /// Values written but not yet confirmed as stored (unsent or on their way).
    size_t PendingWrites() const { return unsent_.size() + sent_.size(); }

    Written TakeCarriedOver() override { return std::exchange(carried_, {}); }

private:
    void Write(const std::string& key, const Value& value);
    /// Looks at the batch on its way; true when none is (any more).
    bool Settle();
    void Send();

    std::unique_ptr<Channel> channel_;
    MemoryStore cache_;
    Values unsent_;
    Values sent_;  ///< the batch on its way
    Values carried_;
    int batch_ = 0;
    int open_ = 0;  ///< commits open (nested)
    bool inFlight_ = false;
    bool failed_ = false;
    bool readable_ = true;
};

}  // namespace engine
