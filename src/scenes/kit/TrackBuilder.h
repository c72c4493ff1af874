#pragma once
// Collision geometry of a track: one flat rail bed for the whole level (wheels
// roll smoothly on a continuous floor; floors of box segments make them bump at
// every joint) and low guide walls of box segments along both sides of the
// centre line, slippery so that wheel flanges slide along them.

#include <cstddef>
#include <limits>
#include <string>

#include "level/TrackPath.h"

namespace engine {
class CompoundBoxCollider;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// Cross-section of the guide walls (metres).
struct RailProfile {
    float wallOffset = 0.75f;     ///< centre line to the middle of each wall
    float wallThickness = 0.1f;
    float wallHeight = 0.5f;
    float wallOverlap = 0.05f;    ///< extra length of each wall box, closing the gaps on curves
    float wallFriction = 0.05f;
    float bedFriction = 0.9f;
};

/// A junction's two sets of walls near the switch: enable one, disable the other.
struct Junction {
    engine::CompoundBoxCollider* throughSwitch = nullptr;  ///< the through line's walls where the lines share room
    engine::CompoundBoxCollider* branchSwitch = nullptr;   ///< the branch's walls there
    engine::CompoundBoxCollider* throughRest = nullptr;    ///< beyond the switch: always on
    engine::CompoundBoxCollider* branchRest = nullptr;
    size_t switchChords = 0;  ///< chords of the branch inside the switch zone

    /// Routes trains onto the branch (true) or along the through line (false).
    void SetBranch(bool branch);
};

/// A box trigger volume of `size` (x across, y up, z along) standing on `path` at
/// `at` metres, turned along it, on a new object named `name` with tag `tag`.
engine::GameObject* AddTrackTrigger(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                    const std::string& tag, const TrackPath& path, float at, const engine::Vec3& size);

class TrackBuilder {
public:
    static constexpr size_t kToEnd = std::numeric_limits<size_t>::max();

    explicit TrackBuilder(engine::Scene& scene, RailProfile profile = RailProfile{});

    const RailProfile& Profile() const { return profile_; }

    /// The static floor at y = 0.
    engine::GameObject* RailBed(const std::string& name = "RailBed");
    /// Walls of chords [first, last) of `path` as one collider on a new object at the
    /// origin; chords in line share one box per side.
    engine::CompoundBoxCollider* GuideWalls(const TrackPath& path, const std::string& name, size_t first = 0,
                                            size_t last = kToEnd, engine::GameObject* parent = nullptr);
    /// A junction where `branch` leaves `through`; both start at the same pose. The
    /// switch zone runs until the lines are far enough apart for their walls not to meet.
    Junction BuildJunction(const TrackPath& through, const TrackPath& branch, const std::string& name);

private:
    engine::Scene& scene_;
    RailProfile profile_;
};

}  // namespace game
