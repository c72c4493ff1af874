#pragma once
// A fingerprint of where everything in a run stands, so that two runs (two
// processes, two machines) can be compared by one number: equal runs give equal
// hashes, and the least difference in any object's place gives a different one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Scene;

/// 64-bit FNV-1a over bytes; floats go in by their exact bits.
class Fnv1a {
public:
    void Add(std::string_view bytes);
    void Add(float value);
    void Add(std::uint64_t value);
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

/// Every object of the scenes, in their order, each tree depth first from its
/// roots in order: its name, world position and world rotation. Inactive objects
/// count too.
std::uint64_t PositionHash(std::span<const Scene* const> scenes);

/// The hash as 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace engine
