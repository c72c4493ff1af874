#pragma once
// A fingerprint of the copies that instanced renderers place (trees, sleepers,
// fence posts): they are no objects of their own, so the position hash does not
// see them. Equal scenery hashes equal; the least move of any copy, a copy more
// or less, or a copy under another object gives a different one.

#include <cstdint>
#include <span>

namespace engine {

class Scene;

/// Every instanced renderer of the scenes, in tree order, inactive ones too: its
/// object's name, how many copies it has and each copy's pose relative to the object.
std::uint64_t SceneryHash(std::span<const Scene* const> scenes);

}  // namespace engine
