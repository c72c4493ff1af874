#pragma once
// The centre line of a track: a chain of straight chords. Straights and curves
// are cut into chords of about two metres; the same chords give the collision
// walls and, later, the rails and sleepers. A line is laid level at its start's
// height; a height profile then raises each chord (Raise), which keeps the
// layout seen from above as it was.
//
// Headings are in radians about the up axis: 0 runs along +z, and a positive turn
// bears right, towards +x. Lengths and distances along a line are measured across
// the ground; a chord's grade is its rise per metre of that.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace game {

/// A side of a line, seen along its heading.
enum class TrackSide { Left, Right };

/// +1 for the right side, −1 for the left (the sign of a right offset).
inline float SideSign(TrackSide side) { return side == TrackSide::Right ? 1.0f : -1.0f; }

/// One piece of a line as level data lays it out: a straight or a curve.
struct TrackSegment {
    bool curve = false;
    float length = 0.0f;   ///< straight: metres
    float radius = 0.0f;   ///< curve: metres
    float degrees = 0.0f;  ///< curve: positive turns right

    /// Metres along the piece (the arc's length for a curve).
    float Length() const;
};

class HeightProfile;

struct TrackPose {
    engine::Vec3 position{0.0f};
    float heading = 0.0f;  ///< radians
    float grade = 0.0f;    ///< rise per metre (0.03: climbing 3 %)

    /// Along the line: a unit step across the ground and the grade's rise with
    /// it, so that position + Forward() × d lies d metres on (not a unit vector
    /// on a grade).
    engine::Vec3 Forward() const;
    /// Across the line, level.
    engine::Vec3 Right() const;
    /// Turned to the heading and pitched up the grade (no roll).
    engine::Quat Rotation() const;
    /// Turned to the heading only, standing upright (posts, boards, houses beside a climb).
    engine::Quat Upright() const;
};

struct TrackChord {
    engine::Vec3 start{0.0f};
    float heading = 0.0f;  ///< radians
    float length = 0.0f;   ///< metres across the ground
    float grade = 0.0f;    ///< rise per metre

    TrackPose Pose() const { return TrackPose{start, heading, grade}; }
    engine::Vec3 Forward() const { return Pose().Forward(); }
    engine::Vec3 Right() const { return Pose().Right(); }
    engine::Quat Rotation() const { return Pose().Rotation(); }
    engine::Vec3 End() const { return start + Forward() * length; }
    /// Metres along the rails (the length up the grade).
    float SlopeLength() const;
};

class TrackPath {
public:
    static constexpr float kChordLength = 2.0f;  ///< longest chord of straights and curves, metres

    explicit TrackPath(const TrackPose& start = TrackPose{});

    /// The line from `start` laid out of `segments` in order.
    static TrackPath Laid(const TrackPose& start, const std::vector<TrackSegment>& segments);
    /// A line made of `chords` as they stand (each keeps its start, heading,
    /// length and grade); an empty line at the origin when there are none.
    static TrackPath FromChords(const std::vector<TrackChord>& chords);

    /// Sets every chord's height and grade from `profile` (heights above the
    /// line's start), chord by chord from its start's distance to its end's.
    /// The chords keep their places seen from above; a flat profile changes nothing.
    TrackPath& Raise(const HeightProfile& profile);
    /// Whether some chord climbs or falls.
    bool Graded() const;

    /// Straight of `length` metres in chords of at most kChordLength.
    TrackPath& Straight(float length);
    /// Arc of `radius` metres turning by `degrees` (positive: right), as chords
    /// inscribed in the arc of at most kChordLength each.
    TrackPath& Curve(float radius, float degrees);
    /// `count` chords of `length` metres, the heading turning by `turnDegreesAfterEach` after each.
    TrackPath& AddChords(int count, float length, float turnDegreesAfterEach);
    /// A straight or a curve, as `segment` says.
    TrackPath& Lay(const TrackSegment& segment);

    const std::vector<TrackChord>& Chords() const { return chords_; }
    /// Where the next chord would start.
    TrackPose End() const { return end_; }
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    /// Index of the chord that starts nearest to `distance` metres along the line
    /// (the first chord whose middle lies beyond it; the last when none does).
    size_t ChordAt(float distance) const;
    /// Metres along the line where chord `index` starts (the length at or past the end).
    float ChordStart(size_t index) const;
    /// Chords [first, last) as a line of their own.
    TrackPath SubPath(size_t first, size_t last) const;

    /// Point, heading and grade `distance` metres along the line (clamped to its ends).
    TrackPose PoseAt(float distance) const;
    /// Height of the line `distance` metres along it.
    float HeightAt(float distance) const { return PoseAt(distance).position.y; }
    /// The point `rightOffset` metres to the right of the line (negative: left) at
    /// `distance` metres along it, `height` metres up.
    engine::Vec3 Beside(float distance, float rightOffset, float height = 0.0f) const;
    /// Horizontal distance from `p` to the nearest point of the line.
    float DistanceTo(const engine::Vec3& p) const;
    /// Distance along the line of the point nearest to `p`.
    float Project(const engine::Vec3& p) const;
    /// Whether some point of the line lies closer than `radius` metres to `p`
    /// (horizontally): DistanceTo(p) < radius, looking only at the cells within
    /// `radius`, so a point far from the line costs next to nothing.
    bool IsWithin(const engine::Vec3& p, float radius) const;

    /// The point of the line nearest to `p`: Project(p) and DistanceTo(p) in one search.
    struct Closest {
        float along = 0.0f;     ///< metres along the line
        float distance = 0.0f;  ///< metres from it, horizontally
    };
    Closest ClosestTo(const engine::Vec3& p) const;
    /// ClosestTo(p) when IsWithin(p, radius), found in the same cells IsWithin looks at
    /// (every chord nearer than `radius` lies in them); nothing otherwise.
    std::optional<Closest> ClosestWithin(const engine::Vec3& p, float radius) const;

private:
    /// Chords by square cells of the ground, so that the nearest chord to a point
    /// is found among the few around it (built on first use, dropped when the line grows).
    struct Grid {
        static constexpr float kCell = 8.0f;  ///< metres
        float minX = 0.0f;
        float minZ = 0.0f;
        int nx = 0;
        int nz = 0;
        std::vector<std::uint32_t> start;   ///< per cell, first entry in `chords`; one more at the end
        std::vector<std::uint32_t> chords;  ///< chord indices, cell by cell
    };

    /// A chord of `length` from the end, at the end's heading and grade.
    void Add(float length);
    /// Nearest chord to `p` (the first of equally near ones), with the distance along it.
    size_t Nearest(const engine::Vec3& p, float& along, float& distance) const;
    void BuildGrid() const;
    /// Cells of the grid within `radius` of `p` (inclusive ranges); false when none is.
    bool CellsWithin(const engine::Vec3& p, float radius, int& x0, int& x1, int& z0, int& z1) const;
    /// Distance from `p` to chord `i` and how far along it the nearest point lies.
    float ChordDistance(size_t i, const engine::Vec3& p, float& along) const;

    TrackPose end_;
    std::vector<TrackChord> chords_;
    std::vector<engine::Vec3> forwards_;  ///< each chord's direction
    std::vector<float> cumulative_;       ///< distance along the line at each chord's end
    mutable Grid grid_;
};

}  // namespace game
