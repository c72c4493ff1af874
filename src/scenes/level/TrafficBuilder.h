#pragma once
// Builds a level's junctions, signals, other trains, alarm cars, road vehicles
// and hint layer from its traffic data, on a main line that is already laid.

#include <optional>
#include <string>
#include <vector>

#include "level/DrivingRoute.h"
#include "level/LevelData.h"
#include "level/RouteMap.h"
#include "scenes/kit/TrackBuilder.h"
#include "level/TrackPath.h"

namespace engine {
class CompoundBoxCollider;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class AITrainMovement;
class HelpManager;
class SignalManager;

/// Names of the objects the traffic builder creates for others to find.
namespace TrafficObjects {
inline constexpr const char* kHintPanel = "HelpCanvas";
}  // namespace TrafficObjects

struct TrafficContext {
    /// The main line's guide walls. Junctions need room where their branches
    /// leave: these walls are switched off and the main line's walls are laid
    /// again in pieces around the switch zones. Null when the caller lays the
    /// main line's walls itself with MainLineWallGaps.
    engine::CompoundBoxCollider* mainLineWalls = nullptr;
    /// The main line's deck, on a line that climbs (null on a level one): laid
    /// again in pieces around the junctions' zones like the walls.
    engine::CompoundBoxCollider* mainLineDeck = nullptr;
    /// The canvas object the hint panel goes on; a canvas of its own when null.
    engine::GameObject* hintCanvas = nullptr;
    /// Top speed of the player's train, m/s: timed start volumes are placed for it.
    float topSpeed = 32.0f;
    /// The level's seed: the road vehicles' random draws come from it.
    unsigned seed = 1;
};

/// Seconds after the crossing train's front rolls onto the main line at which a
/// train at top speed that entered its timed start volume reaches the crossing.
inline constexpr float kCrossingMeetDelay = 0.5f;

/// Where the timed start volume of crossing train `t` lies (metres along the main
/// line) for a player's train of top speed `topSpeed` m/s; at least its own length
/// from the line's start.
float TimedStartAt(const AITrainData& t, float topSpeed);
/// Where on its route (metres from where it stands) a crossing train's front is once its
/// last coach has cleared the main line.
float ClearedAlong(const AITrainData& t);

/// What a driver needs to know of a junction, as metres along the main line.
struct JunctionRoute {
    std::string name;
    float volumeFrom = 0.0f;  ///< the junction's trigger volume, along the main line
    float volumeTo = 0.0f;
    float leavesAt = 0.0f;  ///< where the branch leaves the main line
    int turn = 0;           ///< the driver's choice the level wants while the engine is inside (−1, 0, +1)
    bool right = false;     ///< the branch leaves to the right
    bool indicator = true;  ///< a points indicator stands before it
    Junction colliders;
};

/// The branch that holds the end station.
struct EndBranch {
    std::string junction;
    float leavesAt = 0.0f;  ///< metres along the main line where it leaves
    TrackPath path;         ///< starts where it leaves the main line
    float stationAlong = 0.0f;  ///< platform centre, metres along `path`
    float stationLength = 0.0f;
    std::vector<TrackSegment> segments;  ///< the branch as the level data lays it out
};

struct TrafficBuild {
    std::vector<JunctionRoute> junctions;
    std::optional<EndBranch> endBranch;
    std::vector<SignalManager*> signals;
    std::vector<float> signalsAt;  ///< metres along the main line, one per signal
    std::vector<AITrainMovement*> trains;
    HelpManager* hints = nullptr;
};

/// The main line up to where the end station's branch leaves it, then the branch:
/// the way a train must take to the end station. The main line itself when no
/// branch holds the end station.
TrackPath RouteToEndStation(const TrackPath& mainLine, const TrafficBuild& build);

/// The way to the end station with its junctions and the signals on it, for the
/// driver's helpers.
DrivingRoute DrivingRouteOf(const TrackPath& mainLine, const TrafficBuild& build);

/// The route to the end station and the other lines of `build` (each junction's
/// branch that does not hold the end station, and the main line past the end
/// station's branch), for the driver's read-outs.
RouteMap MakeRouteMap(const TrafficData& data, const TrackPath& mainLine, const TrafficBuild& build);

/// Where traffic train `t` stands, then its waypoints (a crossing route laid over `mainLine`).
std::vector<engine::Vec3> RoutePoints(const AITrainData& t, const TrackPath& mainLine);
/// Metres of track laid under the route of a train of `coaches` along `points`:
/// the route, the train's own length and some behind where it stands, some past its end.
float RouteTrackLength(const std::vector<engine::Vec3>& points, int coaches);

/// Centre lines of every junction's branch, each from where it leaves `mainLine`.
std::vector<TrackPath> BranchLines(const TrafficData& data, const TrackPath& mainLine);

/// Centre lines of every branch and of every other train's route, for scenery to keep clear of.
std::vector<TrackPath> TrafficLines(const TrafficData& data, const TrackPath& mainLine);

/// Chord ranges [first, last) of the main line whose walls each junction replaces.
std::vector<std::pair<size_t, size_t>> MainLineWallGaps(const TrafficData& data, const TrackPath& mainLine);

/// Builds everything of `data` on `mainLine`. Call after the main line and its
/// walls are built and before the player's train exists; nothing here needs the
/// train. Junctions closer together than their switch zones are skipped with an error in the log.
TrafficBuild BuildTraffic(engine::Scene& scene, const TrafficData& data, const TrackPath& mainLine,
                          const TrafficContext& context = {});

}  // namespace game
