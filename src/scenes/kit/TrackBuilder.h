#pragma once
// Collision geometry of a track: the rail bed the wheels roll on, and low guide
// walls of box segments along both sides of the centre line, slippery so that
// wheel flanges slide along them. On a level line the bed is one flat plane for
// the whole level; a line that climbs rides on a deck of static boxes, one per
// run of chords of one heading and grade (their seams are covered faces, which
// the wheels do not feel), no wider than the walls so that two lines' decks never
// lie one in the other (a deck box inside another would have its top taken for a
// covered face). Where a junction's lines share room their decks are switched
// with their walls. A wider apron a little below the rails catches a train thrown
// off them, as the flat bed does. The walls take the grade too.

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
    /// A deck's width (out to the walls' middles) and depth below the rails' tops.
    float deckWidth = 1.5f;
    float deckDepth = 1.0f;
    /// The apron's width and how far below the rails' tops it lies (the ground's height).
    float apronWidth = 8.0f;
    float apronDrop = 0.3f;
    /// Extra length of each deck box, covering the seams (and the wedges of curves).
    float deckOverlap = 0.05f;
    /// The longest wall or deck box, metres. Boxes of several hundred metres let the
    /// guide shoes catch where a long straight meets a curve (a coach thrown off
    /// the rails there at 125 now and then).
    float longestBox = 100.0f;
};

/// A junction's two sets of walls near the switch: enable one, disable the other.
struct Junction {
    engine::CompoundBoxCollider* throughSwitch = nullptr;  ///< the through line's walls where the lines share room
    engine::CompoundBoxCollider* branchSwitch = nullptr;   ///< the branch's walls there
    engine::CompoundBoxCollider* throughRest = nullptr;    ///< beyond the switch: always on
    engine::CompoundBoxCollider* branchRest = nullptr;
    size_t switchChords = 0;  ///< chords of the branch inside the switch zone
    /// On a line that climbs, the decks: in the switch zone (switched with its
    /// walls) and beyond it, and the branch's apron; null on a level line.
    engine::CompoundBoxCollider* throughSwitchDeck = nullptr;
    engine::CompoundBoxCollider* branchSwitchDeck = nullptr;
    engine::CompoundBoxCollider* throughRestDeck = nullptr;
    engine::CompoundBoxCollider* branchRestDeck = nullptr;
    engine::CompoundBoxCollider* branchApron = nullptr;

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
    /// A deck under chords [first, last) of `path` as one collider on a new
    /// object at the origin, its top along the line (the rails' tops).
    engine::CompoundBoxCollider* Deck(const TrackPath& path, const std::string& name, size_t first = 0,
                                      size_t last = kToEnd, engine::GameObject* parent = nullptr);
    /// The apron along chords [first, last) of `path`, apronDrop below the rails.
    engine::CompoundBoxCollider* Apron(const TrackPath& path, const std::string& name, size_t first = 0,
                                       size_t last = kToEnd, engine::GameObject* parent = nullptr);
    /// Walls of chords [first, last) of `path` as one collider on a new object at the
    /// origin; chords in line share one box per side.
    engine::CompoundBoxCollider* GuideWalls(const TrackPath& path, const std::string& name, size_t first = 0,
                                            size_t last = kToEnd, engine::GameObject* parent = nullptr);
    /// A junction where `branch` leaves `through`; both start at the same pose. The
    /// switch zone runs until the lines are far enough apart for their walls not to meet.
    /// With `deck` the branch rides on a deck of its own beyond the switch zone (the
    /// level has no flat bed; in the zone the through line's deck carries it).
    Junction BuildJunction(const TrackPath& through, const TrackPath& branch, const std::string& name,
                           bool deck = false);

private:
    /// Calls `box(first, end, length)` for each run [first, end) of chords of one
    /// heading and grade in [first, last) of `path`, `length` metres across the ground.
    template <typename Fn>
    void Runs(const TrackPath& path, size_t first, size_t last, Fn&& box) const;
    /// Boxes `width` wide and deckDepth deep whose tops run `drop` metres below chords [first, last).
    engine::CompoundBoxCollider* Bed(const TrackPath& path, const std::string& name, size_t first, size_t last,
                                     engine::GameObject* parent, float width, float drop, float friction);

    engine::Scene& scene_;
    RailProfile profile_;
};

}  // namespace game
