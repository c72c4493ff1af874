/*
 * Passes each call to the wrapped store first and runs the callback afterwards, so the callback
 * finds the change already made.
 */
#include "platform/store/WriteNotingStore.h"

#include <utility>

namespace engine {

WriteNotingStore::WriteNotingStore(std::shared_ptr<KeyValueStore> inner, std::function<void()> onWrite)
    : inner_(std::move(inner)), onWrite_(std::move(onWrite)) {}

void WriteNotingStore::SetInt(const std::string& key, std::int32_t value) {
    inner_->SetInt(key, value);
    if (onWrite_) onWrite_();
}

void WriteNotingStore::SetString(const std::string& key, const std::string& value) {
    inner_->SetString(key, value);
    if (onWrite_) onWrite_();
}

void WriteNotingStore::Commit() {
    inner_->Commit();
    if (onWrite_) onWrite_();
}

bool WriteNotingStore::Retry() {
    // Read before the retry: afterwards, a store that has just saved looks the same as one that
    // had nothing pending.
    const bool wasUnsaved = inner_->Unsaved();
    const bool done = inner_->Retry();
    if (wasUnsaved && done && onWrite_) onWrite_();
    return done;
}

}  // namespace engine
