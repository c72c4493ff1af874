/*
 * Keeps integers and strings under string keys in one map, each key holding the type last written
 * to it. Reads convert one way only: a text can answer as an integer, but an integer asked for as
 * a string gives an empty one. Both setters change the map at once and then call Wrote, which
 * shares the depth and the written flag with Commit to count commits; nothing is rolled back.
 */
#include "platform/store/MemoryStore.h"

#include "platform/core/Log.h"

namespace engine {

std::int32_t MemoryStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
    // Text that is no whole number, such as "12a", reads as 0 just like a missing key; HasKey
    // tells the two apart.
    return TextAsInt(std::get<std::string>(it->second)).value_or(0);
}

std::optional<std::int32_t> MemoryStore::TextAsInt(const std::string& text) {
    // Past this the number is held at the limit anyway; it stops growing there.
    constexpr std::int64_t kBeyond32Bits = 10'000'000'000LL;
    const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+');
    size_t i = hasSign ? 1 : 0;
    // Empty text or a lone sign has no digits, so it is not a number.
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // The value peaks at 99,999,999,999, far inside 64 bits; later digits are still checked,
        // so a stray letter rejects the text.
        if (value < kBeyond32Bits) value = value * 10 + (text[i] - '0');
    }
    return SaturateToInt32(hasSign && text[0] == '-' ? -value : value);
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
    // Only the outermost Commit counts: Begin, Begin, SetInt, Commit, Commit adds one.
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
