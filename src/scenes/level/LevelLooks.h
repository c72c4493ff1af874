#pragma once
// How a driving level looks beyond its track: the light and air of its time of
// day, the land of its theme (trees, the horizon, the town of a city), the
// valley that a bridge or viaduct carries the line over, tunnels through hills,
// and the lamps that light the line at dusk and at night.

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "level/LevelData.h"
#include "scenes/kit/Paint.h"
#include "scenes/level/Footprints.h"
#include "scenes/level/Terrain.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// The valley a bridge or viaduct crosses: a band across the whole land, `halfLength`
/// metres either side of `centre` along `heading`, `depth` metres deep.
struct ValleyBand {
    engine::Vec3 centre{0.0f};
    float heading = 0.0f;  ///< radians, the line's heading at the middle of the span
    float halfLength = 0.0f;
    float depth = 0.0f;
    /// Height of its floor: `depth` under the ground below the lowest rails over it.
    float floor = 0.0f;
    /// The lowest rails over it (a line that climbs over a bridge has its piers grow towards the high end).
    float lowest = 0.0f;

    /// How far `p` lies along the band's heading from its centre (negative: before it).
    float Along(const engine::Vec3& p) const;
    /// Whether `p` lies over the valley, `margin` metres of bank included.
    bool Contains(const engine::Vec3& p, float margin = 0.0f) const;
};

/// The valley of `level`'s bridge or viaduct, if it has one.
std::optional<ValleyBand> ValleyOf(const LevelData& level, const TrackPath& path);

/// The sky, fog and sun of the level's time of day and theme.
kit::SkyLook SkyOf(const LookData& look);

/// Trees of the theme: how they are shaped and coloured.
struct TreeStyle {
    float firShare = 0.55f;  ///< the rest are broadleaves (palms on the coast, rocks in the desert)
    engine::Vec4 fir{0.16f, 0.42f, 0.20f, 1.0f};
    engine::Vec4 crown{0.32f, 0.57f, 0.20f, 1.0f};
    engine::Vec4 trunk{0.45f, 0.32f, 0.20f, 1.0f};
    float crownFlatten = 1.0f;  ///< crowns' height against their width (palms: flat)
    float trunkShare = 0.6f;    ///< trunk height against the tree's
    float spread = 0.12f;       ///< how much colours vary between trees
    bool apart = false;         ///< trunks and crowns stand apart: cacti and rocks
};
TreeStyle TreeStyleOf(LookData::Theme theme);

/// The ground of a level whose lines lie level: one plane, or with a valley two
/// banks either side of it and its floor.
void BuildLandAndValley(engine::Scene& scene, const LevelData& level, const TrackPath& path,
                        const engine::Vec3& centre, float size);
/// The ground of `land` in square pieces (so that those out of view are left
/// out), and the floor of the level's valley (water, a dry bed or a street).
void BuildShapedLand(engine::Scene& scene, const LevelData& level, const TrackPath& path, const Terrain& land);
/// The valley `level`'s bridge or viaduct spans, as a cut into a shaped land.
std::optional<Terrain::Cut> ValleyCut(const LevelData& level, const TrackPath& path);

/// Hills, dunes, mountains or towers all round the horizon at `ring` metres from
/// `centre`, standing on `land`.
void BuildHorizon(engine::Scene& scene, const LevelData& level, const engine::Vec3& centre, float ring,
                  const TrackPath& path, const Terrain& land);

/// The bridge or viaduct and every tunnel of the level.
void BuildStructures(engine::Scene& scene, const LevelData& level, const TrackPath& path);

/// Houses and towers along a city's line, clear of the stations, structures and
/// the other lines; each taken place goes to `taken`.
void BuildTown(engine::Scene& scene, const LevelData& level, const TrackPath& path,
               const std::vector<TrackPath>& otherLines, const Terrain& land, Footprints& taken);

/// Lamp posts with lights along the line, the stations and in tunnels at dusk and
/// night (tunnel lamps always).
void BuildLineLamps(engine::Scene& scene, const LevelData& level, const TrackPath& path);

/// Whether a tree at `p` would stand in a tunnel's hill or over the valley.
bool StructureKeepsClear(const LevelData& level, const TrackPath& path, const std::optional<ValleyBand>& valley,
                         const engine::Vec3& p);

}  // namespace game
