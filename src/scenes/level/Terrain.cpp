/*
 * Builds a square grid of ground heights that follows the railway lines and answers height queries
 * on it. Shaped finds the nearest line for each grid point, takes the ground's height from it,
 * lets the strips override that where they are nearer, smooths what lies farther out and finally
 * digs the cut. The order matters: smoothing relies on the distances and held flags left by the
 * lines and strips, and the cut comes last so that it is not smoothed away. Point and Height read
 * the finished grid, or one constant height when the grid is empty, which is how Level makes flat
 * ground.
 */
#include "scenes/level/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

/// Beyond this many metres from every line its height is taken from points laid
/// every kSampleStep along the lines, or further apart on long lines (at most kSamples).
constexpr float kNear = 60.0f;
constexpr float kSampleStep = 20.0f;
constexpr float kSamples = 600.0f;
/// Smoothing: passes, and the distance beyond the held band over which it comes in fully.
constexpr int kPasses = 32;
constexpr float kEaseIn = 160.0f;

/// Distance (seen from above) from `p` to the segment `a`–`b`, and how far along it (0–1) the nearest point lies.
float SegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b, float& t) {
    // A segment of no length would divide by zero; it is treated as the point a, with t at 0.
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

Terrain Terrain::Level(float height) {
    Terrain t;
    t.level_ = height;
    return t;
}

Terrain Terrain::Shaped(const std::vector<const TrackPath*>& lines, const std::vector<Strip>& strips,
                        const std::optional<Cut>& cut, const Vec3& centre, float size, float below) {
    Terrain t;
    t.columns_ = PointsOnASide(size);
    t.rows_ = t.columns_;
    // The number of points is capped at kMostPoints, so for a large size the cells grow instead
    // and the grid still spans the whole of it.
    t.cell_ = std::max(kCell, size / static_cast<float>(kMostPoints - 1));
    const float cell = t.cell_;
    // The corner with the lowest x and z, set so that the grid is centred on centre. The vector's
    // y holds a z coordinate, here and wherever origin_ is used.
    t.origin_ = Vec2(centre.x, centre.z) - Vec2(0.5f * cell * static_cast<float>(t.columns_ - 1));
    const size_t count = static_cast<size_t>(t.columns_) * static_cast<size_t>(t.rows_);
    t.heights_.assign(count, 0.0f);
    // Holds squared distances while the nearest samples are sought and plain metres from the
    // height loop on.
    std::vector<float> distance(count, 0.0f);
    std::vector<bool> held(count, false);

    // Points along every line, each with the line it lies on. Every grid point
    // first finds its nearest one: seeded where the points fall, then passed on
    // from neighbour to neighbour in two sweeps over the grid.
    struct Sample {
        Vec3 at;
        const TrackPath* line;
    };
    std::vector<Sample> samples;
    float total = 0.0f;
    for (const TrackPath* line : lines) total += line->Length();
    // Lines of 6 km in total keep the 20 m step; 30 km give 30000 / 600 = 50 m, which bounds the
    // work on big levels.
    const float step = std::max(kSampleStep, total / kSamples);
    for (const TrackPath* line : lines) {
        for (float d = 0.0f; d <= line->Length(); d += step) samples.push_back({line->PoseAt(d).position, line});
        // The steps seldom land on the line's end, so it is added by itself; a duplicate does no
        // harm.
        if (line->Length() > 0.0f) samples.push_back({line->End().position, line});
    }
    // With no lines at all, the ground lies at the height of centre plus below; the null line
    // skips the exact lookup further down.
    if (samples.empty()) samples.push_back({centre, nullptr});
    const auto pointAt = [&](int i, int j) {
        return Vec2(t.origin_.x + cell * static_cast<float>(i), t.origin_.y + cell * static_cast<float>(j));
    };
    const auto index = [&](int i, int j) { return static_cast<size_t>(j) * static_cast<size_t>(t.columns_) + static_cast<size_t>(i); };
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> nearestSample(count, kNone);
    // Distances are measured afresh from the grid point to the sample, so passing samples on does
    // not add up errors. On a tie the sample found first stays.
    const auto consider = [&](size_t k, const Vec2& p, std::uint32_t s) {
        if (s == kNone) return;
        const Vec2 d = Vec2(samples[s].at.x, samples[s].at.z) - p;
        const float d2 = glm::dot(d, d);
        if (nearestSample[k] == kNone || d2 < distance[k]) {
            nearestSample[k] = s;
            distance[k] = d2;
        }
    };
    for (std::uint32_t s = 0; s < samples.size(); ++s) {
        // Samples outside the grid are seeded at its nearest edge point, so a line running past
        // the edge still shapes the ground there.
        const int i = std::clamp(static_cast<int>(std::lround((samples[s].at.x - t.origin_.x) / cell)), 0, t.columns_ - 1);
        const int j = std::clamp(static_cast<int>(std::lround((samples[s].at.z - t.origin_.y) / cell)), 0, t.rows_ - 1);
        consider(index(i, j), pointAt(i, j), s);
    }
    // The first sweep looks at the neighbours in the row before and at the one just visited, the
    // second mirrors this from the opposite corner. Together they carry a sample in all directions
    // at a cost that does not grow with the number of samples. The result can miss the true
    // nearest sample by a little, which matters least far from the lines.
    for (int pass = 0; pass < 2; ++pass) {
        const bool forward = pass == 0;
        for (int jj = 0; jj < t.rows_; ++jj) {
            const int j = forward ? jj : t.rows_ - 1 - jj;
            for (int ii = 0; ii < t.columns_; ++ii) {
                const int i = forward ? ii : t.columns_ - 1 - ii;
                const size_t k = index(i, j);
                const Vec2 p = pointAt(i, j);
                const int dj = forward ? -1 : 1;
                const int di = forward ? -1 : 1;
                for (const auto& [ni, nj] : {std::pair{i + di, j}, std::pair{i, j + dj}, std::pair{i + di, j + dj},
                                             std::pair{i - di, j + dj}}) {
                    if (ni >= 0 && nj >= 0 && ni < t.columns_ && nj < t.rows_) consider(k, p, nearestSample[index(ni, nj)]);
                }
            }
        }
    }

    for (int j = 0; j < t.rows_; ++j) {
        for (int i = 0; i < t.columns_; ++i) {
            const size_t k = index(i, j);
            const Vec2 p2 = pointAt(i, j);
            const Vec3 p(p2.x, 0.0f, p2.y);
            const Sample& s = samples[nearestSample[k] == kNone ? 0 : nearestSample[k]];
            float nearest = std::sqrt(distance[k]);
            float height = s.at.y;
            // Near its line the height is the line's own at the nearest point on it.
            if (s.line != nullptr && nearest < kNear) {
                // Samples lie 20 m or more apart, so the nearest one can be 10 m or more off along
                // the line. Close to the track that would show as steps, so the line itself is
                // asked for the exact distance and height.
                nearest = s.line->DistanceTo(p);
                height = s.line->HeightAt(s.line->Project(p));
            }
            // below is added as given, so -0.5 puts the ground half a metre under the line.
            t.heights_[k] = height + below;
            distance[k] = nearest;
            // Held points keep this height through the smoothing, so the ground beside the track
            // stays where the line put it.
            held[k] = nearest < kHeld;
        }
    }
    // The strips hold the ground along them at their own heights, where no line is nearer.
    for (const Strip& s : strips) {
        const float reach = s.halfWidth + 0.5f * kHeld;
        // Limits the work to the grid points around the strip. A strip wholly outside the grid
        // still yields edge indices, which the distance test then rejects.
        const auto range = [&](float a, float b, float origin, int n) {
            return std::pair{std::clamp(static_cast<int>(std::floor((std::min(a, b) - reach - origin) / cell)), 0, n - 1),
                             std::clamp(static_cast<int>(std::ceil((std::max(a, b) + reach - origin) / cell)), 0, n - 1)};
        };
        const auto [i0, i1] = range(s.from.x, s.to.x, t.origin_.x, t.columns_);
        const auto [j0, j1] = range(s.from.z, s.to.z, t.origin_.y, t.rows_);
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const size_t k = index(i, j);
                float along = 0.0f;
                const float d = SegmentDistance(pointAt(i, j), Vec2(s.from.x, s.from.z), Vec2(s.to.x, s.to.z), along);
                // distance is updated below, so among overlapping strips the nearest wins as well,
                // and a tie leaves the earlier height.
                if (d >= reach || d >= distance[k]) continue;
                // Between the ends the height runs evenly: from 10 to 14 m, a quarter of the way
                // along gives 11 m plus below.
                t.heights_[k] = s.from.y + (s.to.y - s.from.y) * along + below;
                distance[k] = d;
                held[k] = true;
            }
        }
    }

    // Smooth the ground away from the lines: the nearest line's height changes
    // abruptly where another part of the line becomes the nearer.
    std::vector<float> next = t.heights_;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int j = 0; j < t.rows_; ++j) {
            for (int i = 0; i < t.columns_; ++i) {
                const size_t k = static_cast<size_t>(j) * static_cast<size_t>(t.columns_) + static_cast<size_t>(i);
                if (held[k]) continue;
                const auto at = [&](int x, int z) {
                    x = std::clamp(x, 0, t.columns_ - 1);
                    z = std::clamp(z, 0, t.rows_ - 1);
                    return t.heights_[static_cast<size_t>(z) * static_cast<size_t>(t.columns_) + static_cast<size_t>(x)];
                };
                const float mean = 0.25f * (at(i - 1, j) + at(i + 1, j) + at(i, j - 1) + at(i, j + 1));
                // The pull towards the neighbours' mean grows from nothing at kHeld to its full
                // 0.9 at 160 m beyond. Halfway, 80 m out, a point moves 45 % of the way per pass,
                // so no edge forms next to the held band.
                const float ease = std::clamp((distance[k] - kHeld) / kEaseIn, 0.0f, 1.0f);
                next[k] = t.heights_[k] + 0.9f * ease * (mean - t.heights_[k]);
            }
        }
        std::swap(t.heights_, next);
        // Held points are skipped in the loop and never written to next, so it must start each
        // pass as a full copy. Writing to a second buffer also keeps a pass from reading heights
        // it has already changed.
        next = t.heights_;
    }

    if (cut) {
        const Vec2 dir(std::sin(cut->heading), std::cos(cut->heading));
        for (int j = 0; j < t.rows_; ++j) {
            for (int i = 0; i < t.columns_; ++i) {
                const Vec3 p = t.Point(i, j);
                // Metres inside the nearer end of the cut, measured along its heading only, so the
                // cut runs across the whole width of the grid.
                const float inside = cut->halfLength - std::fabs(glm::dot(Vec2(p.x - cut->centre.x, p.z - cut->centre.z), dir));
                if (inside <= 0.0f) continue;
                float& h = t.heights_[static_cast<size_t>(j) * static_cast<size_t>(t.columns_) + static_cast<size_t>(i)];
                // The ground slopes to the floor over the bank: with a bank of 8 m, a point 2 m
                // inside goes a quarter of the way. Held points are changed too, and ground lower
                // than the floor is raised to it. The minimum of 0.1 avoids dividing by a bank of
                // zero.
                h += (cut->floor - h) * std::min(1.0f, inside / std::max(cut->bank, 0.1f));
            }
        }
    }
    return t;
}

// One point more than there are cells, as four cells in a row have five corners. At least two
// points are kept because Height needs a whole cell to interpolate in.
int Terrain::PointsOnASide(float size) {
    return std::clamp(static_cast<int>(std::ceil(size / kCell)) + 1, 2, kMostPoints);
}

// On shaped ground the indices are not checked, so they must lie within the columns and rows.
Vec3 Terrain::Point(int i, int j) const {
    const float h = heights_.empty() ? level_
                                     : heights_[static_cast<size_t>(j) * static_cast<size_t>(columns_) + static_cast<size_t>(i)];
    return Vec3(origin_.x + cell_ * static_cast<float>(i), h, origin_.y + cell_ * static_cast<float>(j));
}

float Terrain::Height(float x, float z) const {
    if (heights_.empty()) return level_;
    // Places outside the grid take the height of its nearest edge.
    const float fx = std::clamp((x - origin_.x) / cell_, 0.0f, static_cast<float>(columns_ - 1));
    const float fz = std::clamp((z - origin_.y) / cell_, 0.0f, static_cast<float>(rows_ - 1));
    // On the far edge this stays in the last cell with u at 1 instead of reading a column that
    // does not exist; the next line does the same for rows.
    const int i = std::min(static_cast<int>(fx), columns_ - 2);
    const int j = std::min(static_cast<int>(fz), rows_ - 2);
    const float u = fx - static_cast<float>(i);
    const float v = fz - static_cast<float>(j);
    const auto at = [&](int a, int b) {
        return heights_[static_cast<size_t>(b) * static_cast<size_t>(columns_) + static_cast<size_t>(a)];
    };
    // The two triangles of the cell as the ground's mesh cuts it (from its first corner to its third).
    if (u >= v) return at(i, j) + u * (at(i + 1, j) - at(i, j)) + v * (at(i + 1, j + 1) - at(i + 1, j));
    // Along the diagonal, where u equals v, both formulas give the same height, so the two
    // triangles meet without a step.
    return at(i, j) + v * (at(i, j + 1) - at(i, j)) + u * (at(i + 1, j + 1) - at(i, j + 1));
}

// Flat ground returns the point untouched, with its own height rather than level_.
Vec3 Terrain::OnGround(const Vec3& p) const { return heights_.empty() ? p : Vec3(p.x, Height(p.x, p.z), p.z); }

}  // namespace game
