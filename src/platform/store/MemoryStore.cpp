#include "platform/store/MemoryStore.h"

#include "platform/core/Log.h"

namespace engine {

std::int32_t MemoryStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

std::string MemoryStore::GetString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryStore::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
    Wrote();
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Wrote();
}

void MemoryStore::Wrote() {
    if (depth_ == 0) {
        ++commits_;
    } else {
        wroteInCommit_ = true;
    }
}

void MemoryStore::Commit() {
    if (depth_ == 0) {
        LogWarning("memory store: Commit without Begin");
        return;
    }
    if (--depth_ == 0 && wroteInCommit_) {
        wroteInCommit_ = false;
        ++commits_;
    }
}

std::string MemoryStore::ToText(const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

std::vector<std::pair<std::string, std::string>> MemoryStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.emplace_back(key, ToText(value));
    return entries;
}

}  // namespace engine
