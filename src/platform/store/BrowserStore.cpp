/*
 * Keeps written values in a cache that answers reads and in a map of unsent ones, which moves
 * whole into the batch given to the channel. Settle has to clear the last batch before Send starts
 * another, since Send overwrites its values and id.
 */
#include "platform/store/BrowserStore.h"

#include "platform/core/Log.h"

namespace engine {

BrowserStore::BrowserStore(std::unique_ptr<Channel> channel, std::optional<Values> saved, Values carried)
    : channel_(std::move(channel)), carried_(std::move(carried)), readable_(saved.has_value()) {
    if (saved) cache_.Load(std::move(*saved));
}

void BrowserStore::Write(const std::string& key, const Value& value) {
    if (std::holds_alternative<std::int32_t>(value)) {
        cache_.SetInt(key, std::get<std::int32_t>(value));
    } else {
        cache_.SetString(key, std::get<std::string>(value));
    }
    // A later write to the same key replaces the unsent one: 1 and then 2 sends only 2.
    unsent_[key] = value;
}

bool BrowserStore::Settle() {
    if (!inFlight_) return true;
    const Channel::State state = channel_->StateOf(batch_);
    if (state == Channel::State::Writing) return false;
    inFlight_ = false;
    if (state == Channel::State::Written) {
        if (failed_ || !readable_) LogInfo("save store: progress is saved again");
        failed_ = false;
        readable_ = true;
    } else {
        if (!failed_) LogWarning("save store: the browser did not keep " + std::to_string(sent_.size()) + " values");
        failed_ = true;
        // Back among the unsent ones, unless written again since.
        for (auto& [key, value] : sent_) unsent_.try_emplace(key, std::move(value));
    }
    sent_.clear();
    return true;
}

void BrowserStore::Send() {
    // An open commit also holds back values written before its Begin.
    if (unsent_.empty() || open_ > 0) return;
    sent_ = std::move(unsent_);
    unsent_.clear();
    batch_ = channel_->Send(sent_);
    inFlight_ = true;
}

void BrowserStore::Flush() {
    if (!Settle() || failed_) return;
    Send();
}

bool BrowserStore::Retry() {
    if (Settle()) Send();
    // A batch sent just above makes this false; a later call returns true once it is written.
    return readable_ && !inFlight_ && unsent_.empty();
}

}  // namespace engine
