#pragma once
// A store that lives only as long as the process: for tests, and the fallback
// when no file store can be opened.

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

    /// Replaces everything held (the file store's cache loads through this).
    void Load(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }

    /// A value as the text that Entries shows.
    static std::string ToText(const Value& value);

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
