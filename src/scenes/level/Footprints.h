#pragma once
// Round patches of the ground already taken (houses, roads, platforms, the view
// of a camera), kept by where they lie so that asking whether a point is free
// costs the same however many there are: scenery placed one piece at a time
// stays linear in what it places.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace game {

class Footprints {
public:
    /// Takes the disc of `radius` metres round `centre` (its height is ignored).
    void Add(const engine::Vec3& centre, float radius);
    /// True when `p` lies closer than `margin` to a taken disc: |p − centre| < radius + margin.
    bool Taken(const engine::Vec3& p, float margin = 0.0f) const;

private:
    struct Disc {
        engine::Vec2 centre;
        float radius;
    };
    /// Square cells of this many metres; discs far larger than one are kept apart.
    static constexpr float kCell = 32.0f;
    static constexpr float kLargest = 4.0f * kCell;

    static std::int64_t Key(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }
    static int Cell(float metres);

    std::vector<Disc> discs_;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;  ///< indices into discs_
    std::vector<std::uint32_t> large_;
};

}  // namespace game
