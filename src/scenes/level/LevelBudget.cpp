#include "scenes/level/LevelBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/SceneIds.h"
#include "scenes/level/LevelWorld.h"
#include "scenes/level/Terrain.h"
#include "scenes/level/TrafficBuilder.h"
#include "scenes/level/TrafficLooks.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// What the builders make, per item and per metre: each a little above what
// they were measured to make, so that the sum stays an upper bound.

/// Everything a level has whatever its data: sky, land and hills (a city's
/// towers), the HUD, the player's train and its lead-in, the cameras.
constexpr double kBaseVertices = 54'000, kBaseInstances = 150, kBaseObjects = 860;
/// Each metre of track: ballast, two rails, sleepers.
constexpr double kTrackVertices = 12.0, kTrackInstances = 1.4;
/// Each metre of the main line of a city (its blocks of houses), and of any line lit at dusk and night.
constexpr double kTownVertices = 22.0, kTownObjects = 0.01;
constexpr double kLampVertices = 2.5, kLampObjects = 0.05;
/// A platform with its canopy, house and lamps, and each metre of it (more where lamps light it).
constexpr double kStationVertices = 1'000, kStationInstances = 12, kStationObjects = 10;
constexpr double kStationMetreVertices = 7.0, kStationMetreInstances = 0.12, kStationMetreObjects = 0.03;
constexpr double kLitStationMetreVertices = 4.5, kLitStationMetreObjects = 0.08;
/// A person on the train (a figure of many parts).
constexpr double kPassengerVertices = 1'900, kPassengerObjects = 150;
/// A house: body and roof near and far, and each window.
constexpr double kBuildingVertices = 100, kWindowVertices = 24;
/// A road: its surface, edge lines, the crossing's planks and crosses, and its dashes (one each 6 m).
constexpr double kRoadVertices = 260, kRoadMetreVertices = 4.2, kRoadObjects = 2;
constexpr double kObstacleVertices = 210;
/// Works (a block): the meshes of the wagon, the barrier and its lamps, made once a
/// level and shared, and each works' objects (wagon, barrier, lamps and light).
constexpr double kWorksVertices = 3'000, kWorksObjects = 9;
/// A junction: the switch, its walls, the points indicator and buffer stop (its branch is track).
constexpr double kJunctionVertices = 2'300, kJunctionInstances = 220, kJunctionObjects = 18;
/// Another train, each of its coaches, and each leg of its route (a length of track and a waypoint).
constexpr double kTrainVertices = 850, kTrainInstances = 75, kTrainObjects = 12;
constexpr double kCoachVertices = 260, kCoachInstances = 19, kCoachObjects = 2;
constexpr double kLegVertices = 75, kLegInstances = 1.5, kLegObjects = 6;
constexpr double kSignalVertices = 720, kSignalObjects = 10;
/// A speed limit's boards where it begins and ends.
constexpr double kSpeedLimitVertices = 1'300, kSpeedLimitObjects = 4.5;
constexpr double kAlarmCarVertices = 300, kAlarmLampVertices = 85, kAlarmCarObjects = 2, kAlarmLampObjects = 2;
constexpr double kRoadVehicleVertices = 320, kRoadVehicleObjects = 8;
constexpr double kHintLayerObjects = 40;

struct Structure {
    double vertices, metreVertices, objects, metreObjects;
};
/// A tunnel (portals, bore, hill and its lamps), a bridge (deck, trusses) and a viaduct (deck, arches, piers).
constexpr Structure kTunnel{4'700, 18.0, 9, 0.035};
constexpr Structure kBridge{3'100, 29.0, 4, 0.0};
constexpr Structure kViaduct{1'900, 18.0, 4, 0.0};
/// A line that climbs: its land, in pieces of 32 × 32 cells (33 × 33 points
/// each), and the decks and aprons of its lines (each a collider of its own,
/// those of a junction's reach in pieces).
constexpr double kLandPieceCells = 32.0, kLandPieceVertices = 33.0 * 33.0, kGradedObjects = 8;
constexpr double kGradedJunctionObjects = 7;
/// The valley a bridge or viaduct crosses.
constexpr double kValleyVertices = 1'200;

class Tally {
public:
    explicit Tally(LevelCost& cost) : cost_(cost) {}

    void Add(const char* section, double vertices, double instances, double objects) {
        auto it = std::find_if(cost_.parts.begin(), cost_.parts.end(),
                               [section](const LevelCost::Part& p) { return p.section == section; });
        if (it == cost_.parts.end()) it = cost_.parts.insert(cost_.parts.end(), LevelCost::Part{section});
        it->vertices += vertices;
        it->instances += instances;
        it->objects += objects;
        cost_.vertices += vertices;
        cost_.instances += instances;
        cost_.objects += objects;
    }
    /// `metres` of track laid by `section`.
    void Track(const char* section, double metres) {
        cost_.trackMetres += metres;
        Add(section, kTrackVertices * metres, kTrackInstances * metres, 0.0);
    }

private:
    LevelCost& cost_;
};

double Length(const std::vector<TrackSegment>& segments) {
    double total = 0.0;
    for (const TrackSegment& s : segments) total += s.Length();
    return total;
}

void AddStation(Tally& tally, const char* section, const StationData& s, bool lit) {
    const double metres = s.length;
    tally.Add(section, kStationVertices + (kStationMetreVertices + (lit ? kLitStationMetreVertices : 0.0)) * metres,
              kStationInstances + kStationMetreInstances * metres,
              kStationObjects + (kStationMetreObjects + (lit ? kLitStationMetreObjects : 0.0)) * metres);
}

void AddWorld(Tally& tally, const LevelData& level, bool endStationOnMainLine) {
    const double line = level.TrackLength();
    const bool lit = level.look.Lamps();
    tally.Add("the level itself", kBaseVertices, kBaseInstances, kBaseObjects);
    tally.Track("track", line + kLeadInLength);
    if (level.look.theme == LookData::Theme::City) tally.Add("look", kTownVertices * line, 0.0, kTownObjects * line);
    if (lit) tally.Add("look", kLampVertices * line, 0.0, kLampObjects * line);
    if (endStationOnMainLine) AddStation(tally, "endStation", level.endStation, lit);
    for (const StationData& s : level.stations) AddStation(tally, "stations", s, lit);
    for (const StructureData& s : level.structures) {
        const Structure& kind = s.type == StructureData::Type::Tunnel ? kTunnel
                                : s.type == StructureData::Type::Bridge ? kBridge
                                                                        : kViaduct;
        const double metres = s.to - s.from;
        tally.Add("structures", kind.vertices + kind.metreVertices * metres + (s.Spans() ? kValleyVertices : 0.0), 0.0,
                  kind.objects + kind.metreObjects * metres);
    }
    tally.Add("triggers", 0.0, 0.0, static_cast<double>(level.triggers.size()));
    tally.Add("obstacles", kObstacleVertices * static_cast<double>(level.obstacles.size()), 0.0,
              static_cast<double>(level.obstacles.size()));
    const auto works = static_cast<double>(std::count_if(level.obstacles.begin(), level.obstacles.end(),
                                                         [](const ObstacleData& o) { return o.type != "bufferStop"; }));
    if (works > 0.0) tally.Add("obstacles", kWorksVertices, 0.0, kWorksObjects * works);
    tally.Add("passengers", kPassengerVertices * level.passengers, 0.0, kPassengerObjects * level.passengers);
    tally.Add("cameraEffect", 0.0, 0.0, level.cameraEffect ? 1.0 : 0.0);
    // Each overspeed point is posted with boards like a limit.
    const auto overspeedPoints = std::count_if(level.triggers.begin(), level.triggers.end(),
                                               [](const TriggerData& t) { return t.name == TriggerNames::kOverspeed; });
    const auto limits = static_cast<double>(level.speedLimits.size()) + static_cast<double>(overspeedPoints);
    tally.Add("speedLimits", kSpeedLimitVertices * limits, 0.0, kSpeedLimitObjects * limits);
    // Each tree is a trunk and a crown (or one of them).
    tally.Add("scenery.trees", 0.0, 2.0 * level.treeCount, 0.0);
    for (const BuildingData& b : level.buildings) {
        tally.Add("scenery.buildings", kBuildingVertices + kWindowVertices * WindowsOf(b).Count(), 0.0, 1.0);
    }
    for (const RoadData& r : level.roads) {
        tally.Add("scenery.roads", kRoadVertices + kRoadMetreVertices * r.length, 0.0, kRoadObjects);
    }
}

/// The shaped land and the decks of a level whose line climbs (a level line has its flat bed in the base figures).
void AddGrades(Tally& tally, const LevelData& level, const TrackPath& mainLine) {
    if (level.profile.Flat()) return;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const TrackChord& c : mainLine.Chords()) {
        lo[0] = std::min(lo[0], c.start.x), hi[0] = std::max(hi[0], c.start.x);
        lo[1] = std::min(lo[1], c.start.z), hi[1] = std::max(hi[1], c.start.z);
    }
    // The land's square as the world builder takes it: the line's extent and 800 m round.
    const float size = std::max(hi[0] - lo[0], hi[1] - lo[1]) + 1600.0f;
    const double pieces = std::ceil(static_cast<double>(Terrain::PointsOnASide(size) - 1) / kLandPieceCells);
    const double junctions = static_cast<double>(level.traffic.junctions.size());
    tally.Add("track.profile", pieces * pieces * kLandPieceVertices, 0.0,
              pieces * pieces + kGradedObjects + kGradedJunctionObjects * junctions);
}

void AddTraffic(Tally& tally, const LevelData& level, const TrackPath& mainLine) {
    const TrafficData& traffic = level.traffic;
    for (const JunctionData& j : traffic.junctions) {
        tally.Add("junctions", kJunctionVertices, kJunctionInstances, kJunctionObjects);
        tally.Track("junctions", Length(j.segments));
        if (j.leadsTo == JunctionData::LeadsTo::EndStation) AddStation(tally, "junctions", j.station, level.look.Lamps());
    }
    for (const AITrainData& t : traffic.traffic) {
        const std::vector<Vec3> points = RoutePoints(t, mainLine);
        const double legs = static_cast<double>(points.size() - 1);
        tally.Add("traffic", kTrainVertices + kCoachVertices * t.coaches + kLegVertices * legs,
                  kTrainInstances + kCoachInstances * t.coaches + kLegInstances * legs,
                  kTrainObjects + kCoachObjects * t.coaches + kLegObjects * legs);
        tally.Track("traffic", RouteTrackLength(points, t.coaches));
    }
    const auto signals = static_cast<double>(traffic.signals.size());
    tally.Add("signals", kSignalVertices * signals, 0.0, kSignalObjects * signals);
    for (const AlarmCarData& c : traffic.alarmCars) {
        tally.Add("alarmCars", kAlarmCarVertices + kAlarmLampVertices * c.lamps, 0.0,
                  kAlarmCarObjects + kAlarmLampObjects * c.lamps);
    }
    const auto vehicles = static_cast<double>(traffic.roadVehicles.size());
    tally.Add("roadVehicles", kRoadVehicleVertices * vehicles, 0.0, kRoadVehicleObjects * vehicles);
    if (traffic.hintLayer) {
        tally.Add("hints", 0.0, 0.0, kHintLayerObjects + static_cast<double>(traffic.hintTriggers.size()));
    }
}

std::string Count(double value) {
    char buf[32];
    if (value >= 1e6) {
        std::snprintf(buf, sizeof buf, "%.1f million", value / 1e6);
    } else {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    }
    return buf;
}

/// "" when `amount` is within `budget`, else the reason, naming the section that adds the most.
std::string Over(const LevelCost& cost, double amount, double budget, const char* what,
                 double LevelCost::Part::*share) {
    if (amount <= budget) return std::string();
    const LevelCost::Part* largest = nullptr;
    for (const LevelCost::Part& p : cost.parts) {
        if (largest == nullptr || p.*share > largest->*share) largest = &p;
    }
    return largest->section + ": the level would build " + Count(amount) + " " + what + ", more than the " +
           Count(budget) + " a level may have (" + Count(largest->*share) + " of them here)";
}

/// The way a train of the traffic takes, with the length it stands over behind its start.
std::vector<Vec2> Footprint(const AITrainData& t, const TrackPath& mainLine) {
    const std::vector<Vec3> points = RoutePoints(t, mainLine);
    std::vector<Vec2> line;
    for (const Vec3& p : points) line.emplace_back(p.x, p.z);
    const Vec2 first = line[1] - line[0];
    if (glm::length(first) > 0.0f) {
        line.insert(line.begin(), line[0] - glm::normalize(first) * TrafficLooks::TrafficTrainLength(t.coaches));
    }
    return line;
}

float SegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto toSegment = [](Vec2 p, Vec2 s, Vec2 e) {
        const Vec2 se = e - s;
        const float l2 = glm::dot(se, se);
        const float u = l2 > 0.0f ? std::clamp(glm::dot(p - s, se) / l2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (s + se * u));
    };
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f))) {
        return 0.0f;  // they cross
    }
    return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

/// True when polylines `a` and `b` come within `clearance` of each other.
bool Near(const std::vector<Vec2>& a, const std::vector<Vec2>& b, float clearance) {
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const Vec2 lo = glm::min(a[i], a[i + 1]) - Vec2(clearance), hi = glm::max(a[i], a[i + 1]) + Vec2(clearance);
        for (size_t k = 0; k + 1 < b.size(); ++k) {
            if (std::max(b[k].x, b[k + 1].x) < lo.x || std::min(b[k].x, b[k + 1].x) > hi.x ||
                std::max(b[k].y, b[k + 1].y) < lo.y || std::min(b[k].y, b[k + 1].y) > hi.y) {
                continue;
            }
            if (SegmentDistance(a[i], a[i + 1], b[k], b[k + 1]) < clearance) return true;
        }
    }
    return false;
}

/// Why two trains of the traffic would meet, or "".
std::string RoutesTouch(const TrafficData& traffic, const TrackPath& mainLine) {
    std::vector<std::vector<Vec2>> routes;
    for (const AITrainData& t : traffic.traffic) routes.push_back(Footprint(t, mainLine));
    for (size_t i = 0; i < routes.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (!Near(routes[i], routes[k], LevelBudget::kRouteClearance)) continue;
            return "traffic[" + std::to_string(i) + "]: its route comes within " +
                   std::to_string(static_cast<int>(LevelBudget::kRouteClearance)) + " m of the route of traffic[" +
                   std::to_string(k) + "] (the other trains keep apart)";
        }
    }
    return std::string();
}

}  // namespace

LevelCost EstimateLevelCost(const LevelData& level) {
    LevelCost cost;
    Tally tally(cost);
    AddWorld(tally, level, level.traffic.EndStationJunction() == nullptr);
    const TrackPath mainLine = level.MainLine();
    AddGrades(tally, level, mainLine);
    AddTraffic(tally, level, mainLine);
    return cost;
}

std::string OverBudget(const LevelData& level) {
    const LevelCost cost = EstimateLevelCost(level);
    for (const std::string& reason :
         {Over(cost, cost.vertices, LevelBudget::kVertices, "vertices", &LevelCost::Part::vertices),
          Over(cost, cost.instances, LevelBudget::kInstances, "copies of meshes", &LevelCost::Part::instances),
          Over(cost, cost.objects, LevelBudget::kObjects, "objects", &LevelCost::Part::objects)}) {
        if (!reason.empty()) return reason;
    }
    if (cost.trackMetres > LevelBudget::kTrackMetres) {
        return "the level would lay " + Count(cost.trackMetres) + " m of track (main line, branches and routes), more than the " +
               Count(LevelBudget::kTrackMetres) + " m a level may have";
    }
    return RoutesTouch(level.traffic, level.MainLine());
}

LevelParseResult ReadLevelWithinBudget(const std::string& text, const std::string& source) {
    LevelParseResult result = ParseLevelData(text, source);
    if (!result.level) return result;
    const std::string reason = OverBudget(*result.level);
    if (!reason.empty()) {
        result.level.reset();
        result.error = source + ": " + reason;
    }
    return result;
}

}  // namespace game
