/*
 * Files each disc under every grid cell its bounding square touches, so a query tests the discs in
 * cells within its margin, plus the oversized ones kept in a plain list.
 */
#include "scenes/level/Footprints.h"

#include <cmath>

namespace game {

using engine::Vec2;

// Floor keeps cells equally wide across zero: -1 m falls in cell -1, where truncation would give
// 0.
int Footprints::Cell(float metres) { return static_cast<int>(std::floor(metres / kCell)); }

void Footprints::Add(const engine::Vec3& centre, float radius) {
    const auto index = static_cast<std::uint32_t>(discs_.size());
    discs_.push_back({Vec2(centre.x, centre.z), radius});
    // Negated so that a NaN radius also lands here instead of reaching the conversion to int.
    if (!(radius <= kLargest)) {
        large_.push_back(index);
        return;
    }
    for (int x = Cell(centre.x - radius); x <= Cell(centre.x + radius); ++x) {
        for (int z = Cell(centre.z - radius); z <= Cell(centre.z + radius); ++z) cells_[Key(x, z)].push_back(index);
    }
}

bool Footprints::Taken(const engine::Vec3& p, float margin) const {
    const Vec2 at(p.x, p.z);
    auto within = [&](std::uint32_t i) { return glm::length(at - discs_[i].centre) < discs_[i].radius + margin; };
    for (const std::uint32_t i : large_) {
        if (within(i)) return true;
    }
    // With margin 0 this visits one cell.
    for (int x = Cell(p.x - margin); x <= Cell(p.x + margin); ++x) {
        for (int z = Cell(p.z - margin); z <= Cell(p.z + margin); ++z) {
            const auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (const std::uint32_t i : it->second) {
                if (within(i)) return true;
            }
        }
    }
    return false;
}

}  // namespace game
