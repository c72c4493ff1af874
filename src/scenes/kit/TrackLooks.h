#pragma once
// The look of track and stations along a centre line: ballast, rails and
// sleepers; platforms with a yellow edge; the full station (platform, canopy on
// posts, station house, lamps). The same cross-section serves the main line,
// its branches and the other trains' lines.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshBuilder.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::kit {

/// Height of the ground below the rails' tops, metres (negative: below).
inline constexpr float kGroundY = -0.3f;
/// How much lower a branch's or another line's ballast and sleepers lie than
/// the main line's, so that they do not flicker where the lines overlap.
inline constexpr float kBranchDepth = 0.01f;
/// Platform deck height, its edge's distance from the centre line and its width, metres.
inline constexpr float kPlatformHeight = 1.0f;
inline constexpr float kPlatformEdge = 1.55f;
inline constexpr float kPlatformWidth = 4.5f;

/// Extrusion of a closed, convex profile capped at both ends: a solid bar along a line.
engine::MeshBuilder::ExtrudeOptions SolidExtrusion();

/// Points of the centre line from `from` to `to` metres, about every `step`
/// metres (both ends included), `height` metres up.
std::vector<engine::Vec3> LinePoints(const TrackPath& path, float from, float to, float step, float height = 0.0f);

/// Ballast "Ballast", two "Rail"s and instanced "Sleepers" along `path` from
/// `from` metres to its end, under `parent`. The ballast and sleepers lie
/// `depth` metres lower than the main line's (0 for the main line, kBranchDepth
/// for the lines that meet it); the rails' tops are always at y = 0.
void LayTrack(engine::Scene& scene, engine::GameObject* parent, const TrackPath& path, float from = 0.0f,
              float depth = 0.0f);

/// A platform deck "Platform" with its yellow edge "PlatformEdge" on `side` of
/// `path` from `from` to `to` metres.
void Platform(engine::Scene& scene, engine::GameObject* parent, const TrackPath& path, float from, float to,
              TrackSide side);

/// The stop board: a white board with a red rim on a post at the platform's
/// edge, `at` metres along `path` on `side`, facing the trains that come; on a
/// new object "StopBoard" under `parent`.
engine::GameObject* StopBoard(engine::Scene& scene, engine::GameObject* parent, const TrackPath& path, float at,
                              TrackSide side);

/// A whole station centred `at` metres along `path`, `length` metres long, on
/// `side`: the platform, a canopy on posts over its middle, the station house
/// behind it and lamp posts along it, on a new object `name` under `parent`.
/// An end station wears red canopy and blue house colours. Returns the object.
engine::GameObject* StationLook(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                const TrackPath& path, float at, float length, TrackSide side, bool endStation);

}  // namespace game::kit
