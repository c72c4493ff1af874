#pragma once
// The static world of a driving level built from its data: sun and sky, the
// ground, the track (rail bed and guide walls for the physics; ballast, rails
// and sleepers to see), platforms with canopies, the trigger volumes, the
// obstacles, trees, houses and hills.

#include <string>

#include "level/LevelData.h"
#include <vector>

#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// Names of the objects the level builder creates for others to find.
namespace LevelObjects {
inline constexpr const char* kBufferStop = "BufferStop";
}  // namespace LevelObjects

/// A buffer stop `name` (tag "Obstacle", a solid box no train passes through in
/// one step) standing across a line at `pose`, its buffers facing trains that
/// come along it: the main line's, the lead-in's and every branch's end.
engine::GameObject* AddBufferStop(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                  const TrackPose& pose);

/// The line behind the start of `path` (the main line), heading away from it,
/// on which the train's rear stands when the level starts; a buffer stop ends it.
TrackPath LeadIn(const TrackPath& path);

/// A point `side` of the line at `distance` along it, `offset` metres out, `height` up.
engine::Vec3 BesideTrack(const TrackPath& path, float distance, TrackSide side, float offset, float height = 0.0f);

/// The windows on the side of a building that faces the track: a window every
/// 3.2 m of height and every 2.6 m along.
struct WindowGrid {
    int rows = 0;
    int columns = 0;
    int Count() const { return rows * columns; }
};
WindowGrid WindowsOf(const BuildingData& building);

/// How far a level's lead-in runs behind its start, metres.
inline constexpr float kLeadInLength = 70.0f;

struct LevelWorldOptions {
    /// False when the end station lies on a branch, whose builder lays it.
    bool endStationOnMainLine = true;
    /// Other lines (branches, other trains' routes) that trees keep clear of.
    std::vector<TrackPath> otherLines;
};

/// Builds everything of the level that does not move.
void BuildLevelWorld(engine::Scene& scene, const LevelData& level, const TrackPath& path,
                     const LevelWorldOptions& options = {});

}  // namespace game
