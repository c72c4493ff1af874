#pragma once
// A store that forwards everything to the store it wraps and calls `onWrite`
// after each write, each outermost commit and each retry that saved what was
// pending (the browser build uses it to copy its files to lasting storage at
// the end of a frame that wrote). Commits and health are forwarded too, so the
// wrapped store's saving and its notices work through the wrapper exactly as
// without it.

#include <functional>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

class WriteNotingStore final : public KeyValueStore {
public:
    WriteNotingStore(std::shared_ptr<KeyValueStore> inner, std::function<void()> onWrite);

    std::int32_t GetInt(const std::string& key) const override { return inner_->GetInt(key); }
    std::string GetString(const std::string& key) const override { return inner_->GetString(key); }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::vector<std::pair<std::string, std::string>> Entries() const override { return inner_->Entries(); }

    void Begin() override { inner_->Begin(); }
    void Commit() override;
    bool Unsaved() const override { return inner_->Unsaved(); }
    bool Retry() override;
    std::optional<int> Salvaged() const override { return inner_->Salvaged(); }

private:
    std::shared_ptr<KeyValueStore> inner_;
    std::function<void()> onWrite_;
};

}  // namespace engine
