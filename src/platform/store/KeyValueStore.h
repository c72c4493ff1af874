#pragma once
// The persistent key–value store: 32-bit integers and texts under text keys.
// An integer key never written reads 0, a text key never written reads "";
// HasKey tells whether a key was ever written. A key holds one kind of value: the
// last write decides it, and reading it as the other kind gives that kind's
// default. Keys are case-sensitive.

#include <cstdint>
#include <string>

#include "platform/core/Saturating.h"
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    /// Writes at once; a write that the device cannot keep is logged, and the
    /// value still reads back for the rest of the run.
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
};

}  // namespace engine
