#pragma once
// A store that lives only as long as the process: for tests, and the fallback
// when no file store can be opened. It counts its commits (a write outside a
// Begin/Commit pair is one, a pair holding writes is one), so tests can tell
// that a game action reached the store as one.

#include <map>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    std::int32_t GetInt(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;

    void Begin() override { ++depth_; }
    void Commit() override;
    bool Unsaved() const override { return false; }
    bool Retry() override { return true; }
    std::optional<int> Salvaged() const override { return std::nullopt; }

    /// Commits so far (see above).
    int Commits() const { return commits_; }

    /// Replaces everything held (the file store's cache loads through this).
    void Load(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }

    /// A value as the text that Entries shows.
    static std::string ToText(const Value& value);
    /// The number a text holds when it is a whole decimal number (held to the
    /// 32-bit limits); none otherwise.
    static std::optional<std::int32_t> TextAsInt(const std::string& text);

private:
    void Wrote();

    std::map<std::string, Value, std::less<>> values_;
    int depth_ = 0;
    bool wroteInCommit_ = false;
    int commits_ = 0;
};

}  // namespace engine
