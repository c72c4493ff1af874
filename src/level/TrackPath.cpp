/*
 * Builds a railway line out of short straight chords and answers where a distance lies on it and
 * which part of it is nearest to a point. chords_, forwards_ and cumulative_ run in parallel, with
 * cumulative_[i] the distance at the end of chord i, and end_ is the pose from which the next
 * chord is laid. Distances are measured level, so climbs change heights but not lengths. The
 * nearest-point queries share a grid of cells that is built on the first query and dropped when
 * the line changes. That first query therefore writes to the path although it is const, and must
 * not run beside another on the same path.
 */
#include "level/TrackPath.h"

#include "level/HeightProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vec3;

// Heading 0 looks along +z and a quarter turn along +x. The level part has length 1 and y is the
// rise per metre, so multiplying by a level distance gives the climb as well; on a grade the
// vector is longer than 1.
Vec3 TrackPose::Forward() const { return Vec3(std::sin(heading), grade, std::cos(heading)); }
Vec3 TrackPose::Right() const { return Vec3(std::cos(heading), 0.0f, -std::sin(heading)); }
engine::Quat TrackPose::Rotation() const {
    const engine::Quat turn = engine::QuatAngleAxis(heading * engine::kRadToDeg, Vec3(0, 1, 0));
    if (grade == 0.0f) return turn;
    // Nose up: a turn about the own x axis by minus the climb's angle.
    return turn * engine::QuatAngleAxis(-std::atan(grade) * engine::kRadToDeg, Vec3(1, 0, 0));
}

// Leaves the grade out, for things that stand plumb beside or on a climbing line.
engine::Quat TrackPose::Upright() const { return engine::QuatAngleAxis(heading * engine::kRadToDeg, Vec3(0, 1, 0)); }

// The length along the rails: 10 m level at a grade of 0.1 makes about 10.05 m.
float TrackChord::SlopeLength() const { return length * std::sqrt(1.0f + grade * grade); }

// The sign of `degrees` tells only the side of the turn, so it is dropped here: radius 100 through
// 90 degrees is about 157 m.
float TrackSegment::Length() const { return curve ? radius * std::fabs(degrees) * engine::kDegToRad : length; }

TrackPath::TrackPath(const TrackPose& start) : end_(start) {}

TrackPath TrackPath::Laid(const TrackPose& start, const std::vector<TrackSegment>& segments) {
    TrackPath path(start);
    for (const TrackSegment& s : segments) path.Lay(s);
    return path;
}

// Lays the chords anew from the first one's start. Turning after each chord by the difference to
// the next heading restores every heading, and the last turn is zero, so the path ends along its
// last chord.
TrackPath TrackPath::FromChords(const std::vector<TrackChord>& chords) {
    if (chords.empty()) return TrackPath();
    TrackPath path(TrackPose{chords.front().start, chords.front().heading});
    for (size_t i = 0; i < chords.size(); ++i) {
        const float next = i + 1 < chords.size() ? chords[i + 1].heading : chords[i].heading;
        // Set before the chord is laid, because Add copies the grade out of end_.
        path.end_.grade = chords[i].grade;
        path.AddChords(1, chords[i].length, (next - chords[i].heading) / engine::kDegToRad);
        // Each chord starts where it stood (a line of two lines joins at a point both share).
        if (i + 1 < chords.size() && chords[i].grade != 0.0f) path.end_.position.y = chords[i + 1].start.y;
    }
    path.end_.grade = 0.0f;
    return path;
}

// Profile heights count from the first chord's start. Each chord reads the profile at both its
// ends and runs straight between them, so neighbours meet at the same height. It must come after
// the laying, since chords added later go on level from the end.
TrackPath& TrackPath::Raise(const HeightProfile& profile) {
    if (profile.Flat() || chords_.empty()) return *this;
    const float base = chords_.front().start.y;
    for (size_t i = 0; i < chords_.size(); ++i) {
        TrackChord& c = chords_[i];
        const float from = cumulative_[i] - c.length;
        const float y0 = profile.Height(from);
        c.start.y = base + y0;
        // Heights of 1.0 and 1.2 at the ends of a 4 m chord give a grade of 0.05; a chord without
        // length is kept level instead of dividing by zero. forwards_ is not refreshed, which does
        // not disturb ChordDistance, as it reads only x and z.
        c.grade = c.length > 0.0f ? (profile.Height(cumulative_[i]) - y0) / c.length : 0.0f;
    }
    end_.position.y = base + profile.Height(Length());
    end_.grade = 0.0f;
    grid_ = Grid{};
    return *this;
}

bool TrackPath::Graded() const {
    return std::any_of(chords_.begin(), chords_.end(), [](const TrackChord& c) { return c.grade != 0.0f; });
}

TrackPath& TrackPath::Lay(const TrackSegment& segment) {
    return segment.curve ? Curve(segment.radius, segment.degrees) : Straight(segment.length);
}

// A binary search over the chord middles, which finds the chord whose start is nearest to
// `distance`, not the one that contains it. With 4 m chords, 1 gives chord 0 and 3 already gives
// chord 1. Beyond the last middle it stays at the last chord.
size_t TrackPath::ChordAt(float distance) const {
    if (chords_.empty()) return 0;
    // Chord middles grow along the line: the first one past `distance`.
    size_t lo = 0, hi = chords_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (cumulative_[mid] - 0.5f * chords_[mid].length > distance) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return std::min(lo, chords_.size() - 1);
}

// An index one past the last chord gives the whole length, so it can also serve as the end of a
// range.
float TrackPath::ChordStart(size_t index) const {
    if (index >= chords_.size()) return Length();
    return cumulative_[index] - chords_[index].length;
}

// Takes chords from `first` up to but not including `last`. An empty range still gives a path with
// a place and heading, from which more track can be laid.
TrackPath TrackPath::SubPath(size_t first, size_t last) const {
    last = std::min(last, chords_.size());
    if (first >= last) return TrackPath(first < chords_.size() ? TrackPose{chords_[first].start, chords_[first].heading} : end_);
    return FromChords(std::vector<TrackChord>(chords_.begin() + static_cast<long>(first),
                                              chords_.begin() + static_cast<long>(last)));
}

// The order matters: the chord takes its start from end_ before end_ moves to its far end, and
// Length() must still be the length without the new chord when the running total is added. The
// grid goes first, as it would not list this chord.
void TrackPath::Add(float length) {
    grid_ = Grid{};
    chords_.push_back(TrackChord{end_.position, end_.heading, length, end_.grade});
    forwards_.push_back(chords_.back().Forward());
    end_.position = chords_.back().End();
    cumulative_.push_back(Length() + length);
}

TrackPath& TrackPath::Straight(float length) {
    if (!(length > 0.0f)) return *this;
    // Equal chords are used instead of full ones and a short rest: 2.5 chord lengths become three
    // chords. The small subtraction keeps rounding from adding one more chord to an exact
    // multiple.
    const int n = std::max(1, static_cast<int>(std::ceil(length / kChordLength - 1e-4f)));
    for (int i = 0; i < n; ++i) Add(length / static_cast<float>(n));
    return *this;
}

// Replaces the arc by chords whose ends lie on it, each heading along the arc's direction at its
// middle. A turn of 90 degrees in three steps has chords at 15, 45 and 75 degrees and leaves at
// 90. Nothing is laid for a zero turn or a radius that is not positive.
TrackPath& TrackPath::Curve(float radius, float degrees) {
    if (!(radius > 0.0f) || degrees == 0.0f) return *this;
    const float angle = degrees * engine::kDegToRad;
    const float arc = radius * std::fabs(angle);
    const int n = std::max(1, static_cast<int>(std::ceil(arc / kChordLength - 1e-4f)));
    const float step = angle / static_cast<float>(n);
    // The straight distance between two points on the arc, so the path's length comes out slightly
    // under the true arc's.
    const float chord = 2.0f * radius * std::sin(0.5f * std::fabs(step));
    const float startHeading = end_.heading;
    for (int i = 0; i < n; ++i) {
        // Reckoned from the start heading each time, so rounding does not add up over a long
        // curve.
        end_.heading = startHeading + (static_cast<float>(i) + 0.5f) * step;
        Add(chord);
    }
    // Turns from the last chord's heading to the arc's own end direction, so the next piece joins
    // without a kink of half a step.
    end_.heading = startHeading + angle;
    return *this;
}

// The turn follows each chord, so the first one goes on along the present heading and the last
// turn shows only in what is laid next.
TrackPath& TrackPath::AddChords(int count, float length, float turnDegreesAfterEach) {
    for (int i = 0; i < count; ++i) {
        Add(length);
        end_.heading += turnDegreesAfterEach * engine::kDegToRad;
    }
    return *this;
}

// The offset runs level even on a climb, and a negative one goes to the left; `height` is added
// straight up.
engine::Vec3 TrackPath::Beside(float distance, float rightOffset, float height) const {
    const TrackPose p = PoseAt(distance);
    return p.position + p.Right() * rightOffset + engine::Vec3(0.0f, height, 0.0f);
}

// Distances off either end are held at that end. The search takes the first chord whose end is at
// or past `distance`, so a joint belongs to the chord before it: with 4 m chords, 8 is the end of
// chord 1. Heading and grade are the chord's own and step at the joints.
TrackPose TrackPath::PoseAt(float distance) const {
    if (chords_.empty()) return end_;
    distance = std::clamp(distance, 0.0f, Length());
    const size_t i = std::min<size_t>(
        static_cast<size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), distance) - cumulative_.begin()),
        chords_.size() - 1);
    const TrackChord& c = chords_[i];
    const float into = distance - (cumulative_[i] - c.length);
    return TrackPose{c.start + c.Forward() * into, c.heading, c.grade};
}

// Measures in plan, without height, so a point straight above the line is at distance 0. For a 4 m
// chord from the origin along +z, the point x 3, z 8 is held at along 4 and is 5 m away.
float TrackPath::ChordDistance(size_t i, const Vec3& p, float& along) const {
    const TrackChord& c = chords_[i];
    const Vec3& f = forwards_[i];
    const float dx = p.x - c.start.x;
    const float dz = p.z - c.start.z;
    along = std::clamp(dx * f.x + dz * f.z, 0.0f, c.length);
    const float ox = dx - f.x * along;
    const float oz = dz - f.z * along;
    return std::sqrt(ox * ox + oz * oz);
}

// Lists each chord in every cell its bounding box touches, so a slanting chord may stand in
// several cells and in some it does not cross. The entries lie in one array, with those of cell k
// from start[k] up to start[k + 1]. Callers make sure there is at least one chord, without which
// the extents would have no meaning.
void TrackPath::BuildGrid() const {
    Grid& g = grid_;
    float maxX = -std::numeric_limits<float>::max();
    float maxZ = maxX;
    g.minX = std::numeric_limits<float>::max();
    g.minZ = g.minX;
    for (const TrackChord& c : chords_) {
        const Vec3 e = c.End();
        g.minX = std::min({g.minX, c.start.x, e.x});
        g.minZ = std::min({g.minZ, c.start.z, e.z});
        maxX = std::max({maxX, c.start.x, e.x});
        maxZ = std::max({maxZ, c.start.z, e.z});
    }
    // The added cell takes in the far edge: an extent of 2.5 cells needs three.
    g.nx = static_cast<int>((maxX - g.minX) / Grid::kCell) + 1;
    g.nz = static_cast<int>((maxZ - g.minZ) / Grid::kCell) + 1;
    const auto cellRange = [&g](const TrackChord& c, int& x0, int& x1, int& z0, int& z1) {
        const Vec3 e = c.End();
        x0 = std::clamp(static_cast<int>((std::min(c.start.x, e.x) - g.minX) / Grid::kCell), 0, g.nx - 1);
        x1 = std::clamp(static_cast<int>((std::max(c.start.x, e.x) - g.minX) / Grid::kCell), 0, g.nx - 1);
        z0 = std::clamp(static_cast<int>((std::min(c.start.z, e.z) - g.minZ) / Grid::kCell), 0, g.nz - 1);
        z1 = std::clamp(static_cast<int>((std::max(c.start.z, e.z) - g.minZ) / Grid::kCell), 0, g.nz - 1);
    };
    // Two passes: count the entries of each cell, then fill them in chord order.
    std::vector<std::uint32_t> count(static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz) + 1, 0);
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const TrackChord& c : chords_) {
        cellRange(c, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) ++count[static_cast<size_t>(z * g.nx + x)];
        }
    }
    g.start.assign(count.size(), 0);
    // Running totals: counts of 2, 0 and 3 give starts of 0, 2, 2 and 5. The spare last entry lets
    // the last cell find its end like the others.
    for (size_t k = 1; k < count.size(); ++k) g.start[k] = g.start[k - 1] + count[k - 1];
    g.chords.assign(g.start.back(), 0);
    // A copy to advance as the cells fill, so that g.start keeps the beginnings.
    std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
    for (size_t i = 0; i < chords_.size(); ++i) {
        cellRange(chords_[i], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) g.chords[fill[static_cast<size_t>(z * g.nx + x)]++] = static_cast<std::uint32_t>(i);
        }
    }
}

// Gives the chord's index, with `along` measured from that chord's start and not the path's. An
// empty path gives index 0 and the largest float as distance, so callers that use the index must
// check for chords first.
size_t TrackPath::Nearest(const Vec3& p, float& along, float& distance) const {
    size_t best = 0;
    distance = std::numeric_limits<float>::max();
    along = 0.0f;
    if (chords_.empty()) return best;
    if (grid_.start.empty()) BuildGrid();
    const Grid& g = grid_;
    const auto consider = [&](size_t i) {
        float t = 0.0f;
        const float d = ChordDistance(i, p, t);
        // Of equally near chords the lowest index wins, whatever order the cells come in; a point
        // on a joint thus belongs to the earlier chord. Meeting a chord again in another cell
        // changes nothing.
        if (d < distance || (d == distance && i < best)) {
            distance = d;
            along = t;
            best = i;
        }
    };
    // Rings of cells around the point's cell (clamped into the grid), nearest first,
    // until no chord outside the rings searched can be nearer than the best found.
    const int qx = std::clamp(static_cast<int>(std::floor((p.x - g.minX) / Grid::kCell)), 0, g.nx - 1);
    const int qz = std::clamp(static_cast<int>(std::floor((p.z - g.minZ) / Grid::kCell)), 0, g.nz - 1);
    for (int r = 0;; ++r) {
        for (int z = qz - r; z <= qz + r; ++z) {
            if (z < 0 || z >= g.nz) continue;
            const bool edgeRow = z == qz - r || z == qz + r;
            // Only the ring's rim is visited, as its inside was done before: for r = 2 the outer
            // two rows take all five columns and the rows between only the first and last.
            for (int x = qx - r; x <= qx + r; x += (edgeRow ? 1 : 2 * r)) {
                if (x >= 0 && x < g.nx) {
                    const size_t cell = static_cast<size_t>(z * g.nx + x);
                    for (std::uint32_t k = g.start[cell]; k < g.start[cell + 1]; ++k) consider(g.chords[k]);
                }
                if (r == 0) break;
            }
        }
        // Ends the search for certain once the square covers the grid, even if the distance test
        // below never does.
        const bool whole = qx - r <= 0 && qz - r <= 0 && qx + r >= g.nx - 1 && qz + r >= g.nz - 1;
        if (whole) break;
        // Any chord not yet seen lies wholly in cells outside the searched square.
        const float left = p.x - (g.minX + static_cast<float>(qx - r) * Grid::kCell);
        const float right = g.minX + static_cast<float>(qx + r + 1) * Grid::kCell - p.x;
        const float near = p.z - (g.minZ + static_cast<float>(qz - r) * Grid::kCell);
        const float far = g.minZ + static_cast<float>(qz + r + 1) * Grid::kCell - p.z;
        // The nearest side of the searched square bounds every chord not yet seen. Sides at the
        // grid's edge are left out, since nothing lies past them. With the closest open side 3 m
        // away, a best of 2.5 ends the search; at exactly 3 another ring follows, as it might hold
        // an equally near chord of lower index.
        const float bound = std::max(0.0f, std::min({qx - r > 0 ? left : std::numeric_limits<float>::max(),
                                                     qx + r < g.nx - 1 ? right : std::numeric_limits<float>::max(),
                                                     qz - r > 0 ? near : std::numeric_limits<float>::max(),
                                                     qz + r < g.nz - 1 ? far : std::numeric_limits<float>::max()}));
        if (distance < bound) break;
    }
    return best;
}

float TrackPath::DistanceTo(const Vec3& p) const {
    float along = 0.0f;
    float distance = 0.0f;
    Nearest(p, along, distance);
    return distance;
}

// Fills in the range of cells that a square of half-width `radius` around the point covers, and
// builds the grid if needed. The outputs mean something only when it returns true.
bool TrackPath::CellsWithin(const Vec3& p, float radius, int& x0, int& x1, int& z0, int& z1) const {
    if (chords_.empty() || !(radius > 0.0f)) return false;
    if (grid_.start.empty()) BuildGrid();
    const Grid& g = grid_;
    // Every chord lies wholly in the cells it touches, so only those within `radius` of `p` matter.
    const float fx0 = std::floor((p.x - radius - g.minX) / Grid::kCell);
    const float fx1 = std::floor((p.x + radius - g.minX) / Grid::kCell);
    const float fz0 = std::floor((p.z - radius - g.minZ) / Grid::kCell);
    const float fz1 = std::floor((p.z + radius - g.minZ) / Grid::kCell);
    // The negated form also refuses NaN. A square partly over the edge passes and is trimmed
    // below: cells −2 to 1 become 0 to 1.
    if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < static_cast<float>(g.nx) && fz0 < static_cast<float>(g.nz))) return false;
    x0 = std::max(0, static_cast<int>(fx0));
    x1 = std::min(g.nx - 1, static_cast<int>(fx1));
    z0 = std::max(0, static_cast<int>(fz0));
    z1 = std::min(g.nz - 1, static_cast<int>(fz1));
    return true;
}

// Stops at the first chord nearer than `radius`, without looking for the nearest. A chord at
// exactly `radius` does not count.
bool TrackPath::IsWithin(const Vec3& p, float radius) const {
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!CellsWithin(p, radius, x0, x1, z0, z1)) return false;
    const Grid& g = grid_;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(z * g.nx + x);
            for (std::uint32_t k = g.start[cell]; k < g.start[cell + 1]; ++k) {
                float along = 0.0f;
                if (ChordDistance(g.chords[k], p, along) < radius) return true;
            }
        }
    }
    return false;
}

TrackPath::Closest TrackPath::ClosestTo(const Vec3& p) const {
    // The largest float makes a path without chords lose every comparison for the nearest line.
    if (chords_.empty()) return {0.0f, std::numeric_limits<float>::max()};
    float along = 0.0f;
    float distance = 0.0f;
    const size_t i = Nearest(p, along, distance);
    return {cumulative_[i] - chords_[i].length + along, distance};
}

std::optional<TrackPath::Closest> TrackPath::ClosestWithin(const Vec3& p, float radius) const {
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!CellsWithin(p, radius, x0, x1, z0, z1)) return std::nullopt;
    const Grid& g = grid_;
    // The nearest chord as Nearest picks it (the first of equally near ones): every chord
    // nearer than `radius`, and so the nearest when one is, is listed in these cells.
    size_t best = 0;
    float along = 0.0f;
    // Starting at the radius makes the strict test below turn away chords at or beyond it.
    float distance = radius;
    // Needed because `best` starts at 0, which is also the index of a real chord.
    bool found = false;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(z * g.nx + x);
            for (std::uint32_t k = g.start[cell]; k < g.start[cell + 1]; ++k) {
                const size_t i = g.chords[k];
                float t = 0.0f;
                const float d = ChordDistance(i, p, t);
                // Cells are visited row by row and not in chord order, so equal distances must
                // again be settled by the lower index to agree with Nearest.
                if (d < distance || (found && d == distance && i < best)) {
                    distance = d;
                    along = t;
                    best = i;
                    found = true;
                }
            }
        }
    }
    if (!found) return std::nullopt;
    return Closest{cumulative_[best] - chords_[best].length + along, distance};
}

// The chord's start distance plus the way into it. A point whose nearest place is an end of the
// line gets 0 or the full length, so the result alone does not tell that the point lies beyond the
// end or far to the side.
float TrackPath::Project(const Vec3& p) const {
    if (chords_.empty()) return 0.0f;
    float along = 0.0f;
    float distance = 0.0f;
    const size_t i = Nearest(p, along, distance);
    return cumulative_[i] - chords_[i].length + along;
}

}  // namespace game
