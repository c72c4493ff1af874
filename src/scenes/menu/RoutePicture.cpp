/*
 * Turns a level's JSON into a flat plan of its route and paints it as a texture, with the journey
 * rising from the bottom left to the top right. FromLevelJson reads the level and its junctions in
 * one parse and stores sampled ground points; Paint needs nothing but those points. It measures
 * the turned route, fits it into the margins and paints with PictureCanvas, lines first and
 * markers over them. Both rely on the main line being the first entry of `lines`, with the start
 * as its first point.
 */
#include "scenes/menu/RoutePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"
#include "scenes/kit/LevelFile.h"
#include "level/TrackPath.h"
#include "scenes/menu/PictureCanvas.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

/// Points of a line, one about every `step` metres, ends included.
std::vector<Vec2> Sample(const TrackPath& path, float step) {
    std::vector<Vec2> points;
    const float length = path.Length();
    // The piece count is rounded up and never below 1: 90 m at a step of 20 gives 5 pieces of 18
    // m, and an empty line gives two equal points without dividing by zero.
    const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 0; i <= count; ++i) {
        const Vec3 p = path.PoseAt(length * static_cast<float>(i) / static_cast<float>(count)).position;
        points.emplace_back(p.x, p.z);
    }
    return points;
}

Vec2 Flat(const Vec3& p) { return Vec2(p.x, p.z); }

// The bed is slightly see-through, so a little of the background shows along the track; the other
// colours are opaque.
constexpr Rgba kBed{255, 255, 255, 235};
constexpr Rgba kMainLine{52, 62, 80, 255};
constexpr Rgba kBranch{96, 108, 128, 255};
constexpr Rgba kStation{44, 132, 214, 255};
constexpr Rgba kEnd{232, 72, 52, 255};
constexpr Rgba kStart{46, 168, 88, 255};
constexpr Rgba kRing{255, 255, 255, 255};

}  // namespace

std::optional<RoutePicture> RoutePicture::FromLevelJson(const std::string& text, const std::string& source,
                                                std::string* error) {
    const LevelParseResult parsed = ParseLevelData(text, source);
    if (!parsed.level) {
        // A caller that passes `error` gets a text even when the parser left none: the source's
        // name followed by a general message.
        if (error) *error = parsed.error.empty() ? source + ": not a level" : parsed.error;
        return std::nullopt;
    }
    const LevelData& level = *parsed.level;
    const TrackPath mainLine = level.MainLine();
    constexpr float kStep = 20.0f;
    RoutePicture map;
    // Pushed ahead of the branches, since Paint draws entry 0 in the main line's colour and width.
    map.lines.push_back(Sample(mainLine, kStep));
    for (const StationData& s : level.stations) map.stations.push_back(Flat(mainLine.PoseAt(s.at).position));
    map.endStation = Flat(mainLine.PoseAt(level.endStation.at).position);
    for (const JunctionData& j : level.traffic.junctions) {
        // The branch takes its place and heading from the main line at the junction, and its own
        // station is then measured along the branch.
        const TrackPath branch = TrackPath::Laid(mainLine.PoseAt(j.at), j.segments);
        map.lines.push_back(Sample(branch, kStep));
        // Overrides the end found on the main line; with several such junctions the last one wins.
        if (j.leadsTo == JunctionData::LeadsTo::EndStation) {
            map.endStation = Flat(branch.PoseAt(j.station.at).position);
        }
    }
    return map;
}

std::shared_ptr<engine::Texture> RoutePicture::Paint(int width, int height) const {
    PictureCanvas canvas(width, height);
    if (lines.empty() || lines.front().empty()) return std::make_shared<engine::Texture>(width, height, canvas.Take());
    // Turn the route so that its start-to-end chord runs along the picture's
    // diagonal, from the bottom left to the top right (a mirror-free turn).
    const Vec2 start = lines.front().front();
    Vec2 ahead = endStation - start;
    // Start and end less than a metre apart give no direction worth using, so the route is treated
    // as heading along +z.
    if (glm::length(ahead) < 1.0f) ahead = Vec2(0.0f, 1.0f);
    const float diagonal = std::atan2(static_cast<float>(height), static_cast<float>(width));
    // The turn is the diagonal's angle minus the route's. In a square picture the diagonal is at
    // 45 degrees and a route along +z at 90, so the turn is -45, and a point 100 m ahead lands at
    // about (70.7, 70.7).
    const float turn = diagonal - std::atan2(ahead.y, ahead.x);
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // Ground x (the driver's right when heading along +z) maps to the page's
    // right and z to its up, so a branch to the right is drawn to the right.
    auto local = [&](Vec2 p) {
        const Vec2 d = p - start;
        return Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    // The limits start inside out, so the first point sets both. They are taken after the turn,
    // because the turned shape is what has to fit.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& line : lines) {
        for (Vec2 p : line) {
            lo = glm::min(lo, local(p));
            hi = glm::max(hi, local(p));
        }
    }
    const float margin = 0.12f * static_cast<float>(std::min(width, height));
    const Vec2 room(static_cast<float>(width) - 2.0f * margin, static_cast<float>(height) - 2.0f * margin);
    const Vec2 span = glm::max(hi - lo, Vec2(1.0f));
    // One scale for both directions keeps the shape true. `span` is at least 1 m each way, so a
    // route without width or height still gives a finite scale.
    const float scale = std::min(room.x / span.x, room.y / span.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    // Rows run from the top: the route's far end is drawn near row 0.
    auto pixel = [&](Vec2 p) {
        const Vec2 q = (local(p) - centre) * scale;
        return Vec2(static_cast<float>(width) * 0.5f + q.x, static_cast<float>(height) * 0.5f - q.y);
    };
    // Stroke and marker sizes are in hundredths of the shorter side, so the drawing looks alike at
    // any size: at 200 pixels, 4.0 units are a radius of 8.
    const float unit = static_cast<float>(std::min(width, height)) / 100.0f;
    // Runs backwards to leave the main line on top at the junctions; within a line, the full bed
    // comes before the core so that no bed piece covers it.
    for (size_t i = lines.size(); i-- > 0;) {
        const auto& line = lines[i];
        const bool main = i == 0;
        for (size_t k = 1; k < line.size(); ++k) {
            canvas.Stroke(pixel(line[k - 1]), pixel(line[k]), (main ? 6.5f : 5.5f) * unit, kBed);
        }
        for (size_t k = 1; k < line.size(); ++k) {
            canvas.Stroke(pixel(line[k - 1]), pixel(line[k]), (main ? 4.0f : 3.0f) * unit, main ? kMainLine : kBranch);
        }
    }
    for (Vec2 s : stations) {
        canvas.Disc(pixel(s), 6.0f * unit, kRing);
        canvas.Disc(pixel(s), 4.2f * unit, kStation);
    }
    canvas.Disc(pixel(start), 6.0f * unit, kRing);
    canvas.Disc(pixel(start), 4.2f * unit, kStart);
    // The end marker comes last and is the largest, so a station or the start close by cannot hide
    // it.
    canvas.Disc(pixel(endStation), 8.0f * unit, kRing);
    canvas.Disc(pixel(endStation), 6.0f * unit, kEnd);
    auto texture = std::make_shared<engine::Texture>(width, height, canvas.Take());
    texture->SetSmooth(true);
    return texture;
}

}  // namespace game
