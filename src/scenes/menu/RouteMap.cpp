/*
 * Turns a level's JSON into a flat plan of its route and paints that plan as a texture.
 * FromLevelJson parses the same text twice, as level data and as traffic data, lays the main line
 * and its branches as TrackPaths, and keeps only sampled ground points. Paint then turns and
 * scales those points to fit the picture and draws them with Canvas, from the bottom layer up. The
 * two halves share one rule: the main line is the first entry of `lines`, and its first point is
 * the start.
 */
#include "scenes/menu/RouteMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"
#include "scenes/level/LevelData.h"
#include "scenes/track/TrackPath.h"
#include "scenes/traffic/TrafficData.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

/// Points of a line, one about every `step` metres, ends included.
std::vector<Vec2> Sample(const TrackPath& path, float step) {
    std::vector<Vec2> points;
    const float length = path.Length();
    // Rounding up keeps the pieces no longer than `step`: 50 m at a step of 20 gives 3 pieces and
    // 4 points, about 16.7 m apart. At least one piece is made, so a line of no length yields two
    // equal points and not a division by zero.
    const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 0; i <= count; ++i) {
        const Vec3 p = path.PoseAt(length * static_cast<float>(i) / static_cast<float>(count)).position;
        points.emplace_back(p.x, p.z);
    }
    return points;
}

// Drops the height: ground x and z become the plan's x and y.
Vec2 Flat(const Vec3& p) { return Vec2(p.x, p.z); }

// Each segment continues from the end of the one before, so the order in the data shapes the line.
// The start heading is converted to radians for the pose, while curves take their angle in
// degrees.
TrackPath MainLine(const LevelData& level) {
    TrackPath path(TrackPose{level.startPosition, glm::radians(level.startHeading)});
    for (const TrackSegmentData& s : level.segments) {
        if (s.curve) {
            path.Curve(s.radius, s.degrees);
        } else {
            path.Straight(s.length);
        }
    }
    return path;
}

// Starts from the main line's pose at the junction, so the branch leaves in the direction of
// travel there, and distances along it count from the junction.
TrackPath Branch(const TrackPath& mainLine, const JunctionData& j) {
    TrackPath branch(mainLine.PoseAt(j.at));
    for (const BranchSegmentData& s : j.segments) {
        if (s.curve) {
            branch.Curve(s.radius, s.degrees);
        } else {
            branch.Straight(s.length);
        }
    }
    return branch;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

/// A picture painted with round-ended strokes and discs, anti-aliased by coverage.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w * h) * 4, 0) {}

    // Visits only the pixels in the stroke's bounding box, cut to the canvas, so a stroke may run
    // off the edge. The extra pixel on each side leaves room for the soft rim.
    void Stroke(Vec2 a, Vec2 b, float radius, Rgba c) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius - 1)));
        const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius + 1)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius - 1)));
        const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius + 1)));
        const Vec2 ab = b - a;
        // The lower bound lets Disc pass the same point twice: `t` becomes 0 and the distance is
        // measured from the centre.
        const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Clamping `t` to the segment makes pixels beyond an end measure from that end
                // point, which rounds the stroke's ends.
                const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
                const float d = glm::length(p - (a + ab * t));
                // Coverage falls from 1 to 0 over one pixel around the rim: with radius 3, a
                // distance of 2.5 gives 1, 3 gives 0.5 and 3.5 gives 0.
                Blend(x, y, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
            }
        }
    }
    void Disc(Vec2 centre, float radius, Rgba c) { Stroke(centre, centre, radius, c); }

    // Moves the buffer out, so this has to be the last call on a canvas; there are no pixels left
    // to paint on.
    std::vector<std::uint8_t> Take() { return std::move(pixels_); }

private:
    // Lays a colour over the pixel with straight, not premultiplied, alpha. An opaque colour at
    // half coverage on an empty pixel keeps its full colour and gets alpha 127; dividing by `out`
    // is what stops the rim from darkening.
    void Blend(int x, int y, Rgba c, float coverage) {
        if (coverage <= 0.0f) return;
        std::uint8_t* p = &pixels_[static_cast<size_t>(y * w_ + x) * 4];
        const float a = coverage * static_cast<float>(c.a) / 255.0f;
        const float under = static_cast<float>(p[3]) / 255.0f;
        const float out = a + under * (1.0f - a);
        auto mix = [&](std::uint8_t src, std::uint8_t dst) {
            // A fully transparent colour on an empty pixel gives `out` = 0, which must not be
            // divided by.
            if (out <= 0.0f) return std::uint8_t{0};
            const float v = (static_cast<float>(src) * a + static_cast<float>(dst) * under * (1.0f - a)) / out;
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::clamp(out * 255.0f, 0.0f, 255.0f));
    }

    int w_;
    int h_;
    std::vector<std::uint8_t> pixels_;
};

constexpr Rgba kBed{255, 255, 255, 235};
constexpr Rgba kMainLine{52, 62, 80, 255};
constexpr Rgba kBranch{96, 108, 128, 255};
constexpr Rgba kStation{44, 132, 214, 255};
constexpr Rgba kEnd{232, 72, 52, 255};
constexpr Rgba kStart{46, 168, 88, 255};
constexpr Rgba kRing{255, 255, 255, 255};

}  // namespace

// Returns nothing, with the parser's message in `error` if one was passed, when the level cannot
// be read. Traffic data that cannot be read is no failure: the map then has no branches.
std::optional<RouteMap> RouteMap::FromLevelJson(const std::string& text, const std::string& source,
                                                std::string* error) {
    const LevelParseResult parsed = ParseLevelData(text, source);
    if (!parsed.level) {
        if (error) *error = parsed.error;
        return std::nullopt;
    }
    const LevelData& level = *parsed.level;
    const TrackPath mainLine = MainLine(level);
    constexpr float kStep = 20.0f;
    RouteMap map;
    // Must be pushed before the branches, because Paint treats entry 0 as the main line.
    map.lines.push_back(Sample(mainLine, kStep));
    for (const StationData& s : level.stations) map.stations.push_back(Flat(mainLine.PoseAt(s.at).position));
    map.endStation = Flat(mainLine.PoseAt(level.endStation.at).position);
    const TrafficParseResult traffic = ParseTrafficData(text, source);
    if (traffic.data) {
        for (const JunctionData& j : traffic.data->junctions) {
            const TrackPath branch = Branch(mainLine, j);
            map.lines.push_back(Sample(branch, kStep));
            // A branch that leads to the end station moves the red marker from the main line to
            // the branch. If several do, the last one counts.
            if (j.leadsTo == JunctionData::LeadsTo::EndStation) {
                map.endStation = Flat(branch.PoseAt(j.station.along).position);
            }
        }
    }
    return map;
}

std::shared_ptr<engine::Texture> RouteMap::Paint(int width, int height) const {
    Canvas canvas(width, height);
    // With no route to draw, the result is a fully transparent picture of the requested size.
    if (lines.empty() || lines.front().empty()) return std::make_shared<engine::Texture>(width, height, canvas.Take());
    // Turn the route so that its start-to-end chord runs up the picture.
    const Vec2 start = lines.front().front();
    Vec2 ahead = endStation - start;
    // A route that ends less than a metre from its start has no useful direction, so +z is taken
    // as up; this also keeps normalize away from a zero vector.
    if (glm::length(ahead) < 1.0f) ahead = Vec2(0.0f, 1.0f);
    const Vec2 up = glm::normalize(ahead);
    // `up` turned a quarter clockwise: for (0, 1) it is (1, 0), so what lies to the right on the
    // ground stays on the right.
    const Vec2 right(up.y, -up.x);
    auto local = [&](Vec2 p) { return Vec2(glm::dot(p - start, right), glm::dot(p - start, up)); };
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& line : lines) {
        for (Vec2 p : line) {
            lo = glm::min(lo, local(p));
            hi = glm::max(hi, local(p));
        }
    }
    const float margin = 0.14f * static_cast<float>(std::min(width, height));
    const Vec2 room(static_cast<float>(width) - 2.0f * margin, static_cast<float>(height) - 2.0f * margin);
    // A dead straight route has no width; the minimum of 1 m keeps the division below finite.
    const Vec2 span = glm::max(hi - lo, Vec2(1.0f));
    // The tighter direction decides, so the route keeps its proportions. At 200 by 300 pixels the
    // margin is 28 and the room 144 by 244; a route 100 m wide and 1000 m long gets min(1.44,
    // 0.244) = 0.244 pixels per metre.
    const float scale = std::min(room.x / span.x, room.y / span.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    // Rows run from the top: the route's far end is drawn near row 0.
    auto pixel = [&](Vec2 p) {
        const Vec2 q = (local(p) - centre) * scale;
        return Vec2(static_cast<float>(width) * 0.5f + q.x, static_cast<float>(height) * 0.5f - q.y);
    };
    const float unit = static_cast<float>(std::min(width, height)) / 100.0f;
    // Counts down so that the main line is painted last and covers the branches where they meet.
    for (size_t i = lines.size(); i-- > 0;) {
        const auto& line = lines[i];
        const bool main = i == 0;
        // The whole pale bed goes down before the dark core; piece by piece, each new bed would
        // cover the end of the core before it.
        for (size_t k = 1; k < line.size(); ++k) {
            canvas.Stroke(pixel(line[k - 1]), pixel(line[k]), (main ? 5.5f : 4.5f) * unit, kBed);
        }
        for (size_t k = 1; k < line.size(); ++k) {
            canvas.Stroke(pixel(line[k - 1]), pixel(line[k]), (main ? 3.2f : 2.4f) * unit, main ? kMainLine : kBranch);
        }
    }
    for (Vec2 s : stations) {
        canvas.Disc(pixel(s), 6.0f * unit, kRing);
        canvas.Disc(pixel(s), 4.2f * unit, kStation);
    }
    canvas.Disc(pixel(start), 6.0f * unit, kRing);
    canvas.Disc(pixel(start), 4.2f * unit, kStart);
    // Drawn after the others and larger, so the destination stays visible where markers overlap.
    canvas.Disc(pixel(endStation), 8.0f * unit, kRing);
    canvas.Disc(pixel(endStation), 6.0f * unit, kEnd);
    auto texture = std::make_shared<engine::Texture>(width, height, canvas.Take());
    texture->SetSmooth(true);
    return texture;
}

}  // namespace game
