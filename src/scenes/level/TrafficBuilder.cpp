/*
 * Turns a level's traffic data into scene objects along the main line: junctions with their
 * branches, other trains' routes, signals, alarm cars, road vehicles and hints. BuildTraffic does
 * this in a fixed order: junctions come first, because the ones really laid decide where the main
 * line's walls and deck are opened, and trains come before signals, whose enablers are placed on
 * the trains' routes. The TrafficBuild it returns feeds DrivingRouteOf and MakeRouteMap, which
 * work out paths without touching the scene. BranchLines, TrafficLines, RoutePoints and
 * MainLineWallGaps need just the data and the main line. Places along a line are metres from its
 * start, while junction zones and wall gaps are half-open ranges of chord indices.
 */
#include "scenes/level/TrafficBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/SceneIds.h"
#include "level/AIStartColliderManager.h"
#include "level/AITrainMovement.h"
#include "level/CollisionItemCar.h"
#include "level/GreenSignalEnabler.h"
#include "level/SignalManager.h"
#include "level/SwitchBed.h"
#include "level/TrackChanger.h"
#include "level/TrailingPoints.h"
#include "level/TurnManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/kit/TrackLooks.h"
#include "scenes/level/HintLayer.h"
#include "scenes/level/LevelWorld.h"
#include "scenes/level/RoadTraffic.h"
#include "scenes/level/TrafficLooks.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

/// Metres of the main line a junction takes over: its switch zone and some more.
constexpr float kJunctionReach = JunctionData::kReach;
/// The junction's volume reaches this far before the switch and past it.
constexpr float kVolumeBefore = 26.0f;
constexpr float kVolumeAfter = 4.0f;
/// An end station's platform board stands this far before the junction's volume.
constexpr float kPlatformBoardBefore = 120.0f;

// `offset` is given as a plain distance and `right` picks its sign, so callers can pass their
// data's side flag and a positive number.
Vec3 Beside(const TrackPath& path, float at, bool right, float offset, float height = 0.0f) {
    return path.Beside(at, (right ? 1.0f : -1.0f) * offset, height);
}

// Returns the index one past the last chord of a junction's zone. Whole chords are taken until
// their lengths add up to kJunctionReach, so the zone may overrun the reach by part of a chord, or
// fall short of it at the end of the path. With a reach of 50 and chords of 20, three are taken,
// 60 metres in all.
size_t ReachEnd(const TrackPath& path, size_t first) {
    size_t last = first;
    float length = 0.0f;
    while (last < path.Chords().size() && length < kJunctionReach) length += path.Chords()[last++].length;
    return last;
}

/// The same line run the other way: from its end back to its start.
TrackPath Reversed(const TrackPath& path) {
    // Chords are walked last to first. Each one starts at its old end, turned by half a circle,
    // and its grade changes sign because a climb becomes a descent when run backwards.
    std::vector<TrackChord> chords;
    for (auto c = path.Chords().rbegin(); c != path.Chords().rend(); ++c) {
        chords.push_back(TrackChord{c->End(), c->heading + engine::kPi, c->length, -c->grade});
    }
    return TrackPath::FromChords(chords);
}

/// A loop's trailing points where it runs back onto the main line, built as facing
/// points seen from the other way (the main line and the loop run back from where
/// they meet); they follow the loop's facing points `facing`. Returns the loop's
/// part before them (the facing points' branch).
TrackPath BuildTrailingPoints(engine::Scene& scene, GameObject* root, const JunctionData& j, const TrackPath& loop,
                              const TrackPath& mainLine, TrackChanger* facing) {
    // Seen backwards, the loop's last chords become its first, so the zone of the trailing points
    // can be measured with the same ReachEnd that facing points use.
    const TrackPath back = Reversed(loop);
    const size_t tail = ReachEnd(back, 0);
    TrackPose meets = mainLine.PoseAt(j.rejoinsAt);
    // The pose is turned round to match the reversed loop. Both legs of the junction then start
    // where the loop meets the main line and run back against the direction of travel.
    meets.heading += engine::kPi;
    TrackPath through(meets);
    through.Straight(kJunctionReach);
    TrackBuilder builder(scene);
    const Junction c = builder.BuildJunction(through, back.SubPath(0, tail), j.name + "_Trailing");
    // A junction's parts may be null, so each is checked before it is hung under the root.
    for (engine::CompoundBoxCollider* part : {c.throughSwitch, c.throughRest, c.branchSwitch, c.branchRest}) {
        if (part != nullptr) part->GetGameObject().GetTransform().SetParent(&root->GetTransform(), true);
    }
    // This TrackChanger sits on an object of its own, because the root already carries the one for
    // the facing points.
    auto* changer = scene.CreateObject(j.name + "_TrailingPoints", root)->AddComponent<TrackChanger>();
    changer->CurrentTrack = c.throughSwitch;
    changer->NewTrack = c.branchSwitch;
    auto* follow = changer->GetGameObject().AddComponent<TrailingPoints>();
    // Just the pointer is stored here. The facing changer gets its own tracks later, in
    // BuildJunction, after this function has returned.
    follow->facing = facing;
    follow->trailing = changer;
    // `tail` was counted on the reversed loop, so it is taken off the end here. For a loop of 30
    // chords with a tail of 6, chords 0 to 23 stay with the facing points, and the two sets of
    // colliders do not overlap.
    return loop.SubPath(0, loop.Chords().size() - tail);
}

// The station's platform and its trigger are both placed by distance along the branch, not along
// the main line, and share the same centre and length.
void BuildBranchStation(engine::Scene& scene, GameObject* parent, const JunctionData& j, const TrackPath& branch) {
    const StationData& s = j.station;
    GameObject* station = scene.CreateObject("EndStationBranch", parent);
    kit::StationLook(scene, station, "EndStationPlatform", branch, s.at, s.length, s.side, true);
    AddTrackTrigger(scene, station, TriggerNames::kEndStation, Tags::kEndStation, branch, s.at,
                    Vec3(8.0f, 5.0f, s.length));
}

// Lays one junction and returns what the rest of the build needs to know of it, or nothing if too
// little line is left. `endBranch` is written only for a junction that leads to an end station;
// with several of those, the last one laid is kept.
std::optional<JunctionRoute> BuildJunction(engine::Scene& scene, GameObject* parent, const JunctionData& j,
                                           const TrackPath& mainLine, std::optional<EndBranch>& endBranch) {
    // The branch leaves at the start of the chord that holds j.at, not at j.at itself. `leavesAt`
    // is that chord's start, and later code must use it to find the same place again.
    const size_t first = mainLine.ChordAt(j.at);
    const size_t last = ReachEnd(mainLine, first);
    // At least two chords are needed from the switch onwards. The check comes before any object is
    // made, so a refused junction leaves nothing behind in the scene.
    if (last <= first + 1) {
        engine::LogError("traffic: junction '" + j.name + "' lies at the end of the line");
        return std::nullopt;
    }
    const float leavesAt = mainLine.ChordStart(first);
    const TrackPath through = mainLine.SubPath(first, last);
    const TrackPath branch =
        TrackPath::Laid(TrackPose{through.Chords().front().start, through.Chords().front().heading}, j.segments);
    // A loop returns to the main line, so it gets trailing points and no buffer stop; other
    // branches get a buffer stop and no trailing points.
    const bool loop = j.leadsTo == JunctionData::LeadsTo::MainLine;

    GameObject* root = scene.CreateObject(j.name, parent);
    // A loop's facing points come first: its trailing points follow them.
    auto* changer = root->AddComponent<TrackChanger>();
    // For a loop, the facing points' colliders stop where the trailing points' begin. The visible
    // track further down is still laid along the full `branch`.
    const TrackPath facingBranch = loop ? BuildTrailingPoints(scene, root, j, branch, mainLine, changer) : branch;
    TrackBuilder builder(scene);
    JunctionRoute route;
    route.name = j.name;
    route.leavesAt = leavesAt;
    route.turn = j.WantedTurn();
    route.right = j.right;
    route.indicator = j.indicator;
    // A line that climbs has no flat bed: the branch rides on a deck of its own.
    route.colliders = builder.BuildJunction(through, facingBranch, j.name, mainLine.Graded());
    const Junction& c = route.colliders;
    for (engine::CompoundBoxCollider* part : {c.throughSwitch, c.throughRest, c.branchSwitch, c.branchRest,
                                              c.throughSwitchDeck, c.throughRestDeck, c.branchSwitchDeck,
                                              c.branchRestDeck, c.branchApron}) {
        if (part != nullptr) part->GetGameObject().GetTransform().SetParent(&root->GetTransform(), true);
    }
    // The through track is the current one at the start, so the points lie straight until
    // something changes them.
    changer->CurrentTrack = route.colliders.throughSwitch;
    changer->NewTrack = route.colliders.branchSwitch;
    // Decks may be null, and the SwitchBed is added only when there is a through deck. It is given
    // the same changer as the rails, so that deck and rails can follow one state.
    if (c.throughSwitchDeck != nullptr) {
        auto* bed = root->AddComponent<SwitchBed>();
        bed->points = changer;
        bed->throughDeck = c.throughSwitchDeck;
        bed->branchDeck = c.branchSwitchDeck;
    }

    // The volume is cut off at the start of the line, and its centre and depth are taken from the
    // clamped ends. A switch at 100 gives 74 to 104, centred on 89 and 30 deep; a switch at 10
    // gives 0 to 14, centred on 7 and 14 deep.
    route.volumeFrom = std::max(0.0f, leavesAt - kVolumeBefore);
    route.volumeTo = leavesAt + kVolumeAfter;
    GameObject* volume = AddTrackTrigger(scene, root, j.name + "_Volume", Tags::kUntagged, mainLine,
                                       0.5f * (route.volumeFrom + route.volumeTo),
                                       Vec3(6.0f, 5.0f, route.volumeTo - route.volumeFrom));
    auto* turn = volume->AddComponent<TurnManager>();
    turn->_turn = j.turn;
    turn->_trackChanger = changer;

    GameObject* look = scene.CreateObject(j.name + "_Branch", root);
    kit::LayTrack(scene, look, branch, 0.0f, kit::kBranchDepth);
    // The stop stands one metre short of the branch's end, so its pose is still on the track.
    if (!loop) AddBufferStop(scene, root, j.name + "_BufferStop", branch.PoseAt(branch.Length() - 1.0f));
    if (j.leadsTo == JunctionData::LeadsTo::EndStation) {
        BuildBranchStation(scene, root, j, branch);
        // A platform number of zero or less means that no board is put up.
        if (j.station.platform > 0) {
            // Before the points, beside the line on the branch's side: the platform and the way to it.
            const float at = std::max(0.0f, route.volumeFrom - kPlatformBoardBefore);
            GameObject* board = scene.CreateObject(j.name + "_PlatformBoard", root);
            board->GetTransform().SetPositionAndRotation(Beside(mainLine, at, j.right, 4.0f), mainLine.PoseAt(at).Upright());
            TrafficLooks::PlatformBoard(scene, board, j.station.platform, j.WantedTurn());
        }
        // The full branch is kept here together with its raw segments: RouteToEndStation joins the
        // path onto the main line, and DrivingRouteOf passes the segments on.
        endBranch = EndBranch{j.name, leavesAt, branch, j.station.at, j.station.length, j.segments};
    }
    return route;
}

/// The main line's walls (or its deck) laid again around the junctions' zones.
void RelayMainLine(engine::Scene& scene, engine::CompoundBoxCollider& whole, const TrafficData& data,
                   const TrackPath& mainLine, bool deck) {
    // The single collider must be switched off before the pieces replace it. Left on, it would
    // still run unbroken through the junction zones.
    whole.SetEnabled(false);
    TrackBuilder builder(scene);
    const std::string name = deck ? "RailDeck_" : "GuideWalls_";
    const auto lay = [&](const std::string& piece, size_t first, size_t last) {
        if (deck) {
            builder.Deck(mainLine, piece, first, last);
        } else {
            builder.GuideWalls(mainLine, piece, first, last);
        }
    };
    // `from` is the first chord not yet covered. Gaps of [5, 9) and [20, 24) give the pieces [0,
    // 5), [9, 20) and 24 to the end. This relies on the gaps coming sorted, and a gap that starts
    // where the last one ended lays no empty piece between them.
    size_t from = 0;
    int piece = 0;
    for (const auto& [first, last] : MainLineWallGaps(data, mainLine)) {
        if (first > from) lay(name + std::to_string(piece++), from, first);
        from = last;
    }
    lay(name + std::to_string(piece), from, TrackBuilder::kToEnd);
}

SignalManager* BuildSignal(engine::Scene& scene, GameObject* parent, const SignalData& s, const TrackPath& mainLine) {
    GameObject* root = scene.CreateObject(s.name, parent);
    // The post takes the line's upright pose at the same distance, so it faces along the track but
    // does not lean with a grade.
    root->GetTransform().SetPositionAndRotation(Beside(mainLine, s.at, s.right, s.offset), mainLine.PoseAt(s.at).Upright());
    TrafficLooks::SignalPost(scene, root);
    GameObject* red = TrafficLooks::SignalLamp(scene, root, "Red", Vec3(1.0f, 0.12f, 0.08f), TrafficLooks::kSignalRedHeight);
    GameObject* green =
        TrafficLooks::SignalLamp(scene, root, "Green", Vec3(0.2f, 1.0f, 0.35f), TrafficLooks::kSignalGreenHeight);
    auto* signal = root->AddComponent<SignalManager>();
    signal->Red = red;
    signal->Green = green;
    return signal;
}

/// The point `along` metres along the polyline `points`.
Vec3 AlongRoute(const std::vector<Vec3>& points, float along) {
    // Whole segments are used up until the rest fits into one. On a route of 100 metres and then
    // 50, 130 along falls 30 metres into the second segment. Distances past the end are held at
    // the last point, and a segment of no length gives its start instead of dividing by zero.
    // `points` must not be empty.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = glm::length(points[i + 1] - points[i]);
        if (along <= length || i + 2 == points.size()) {
            return points[i] + (points[i + 1] - points[i]) * (length > 0.0f ? std::min(along, length) / length : 0.0f);
        }
        along -= length;
    }
    return points.front();
}

/// Metres of track laid behind where a route's train stands, beyond the train's own length, and past its end.
constexpr float kRouteBehind = 10.0f;
constexpr float kRouteAhead = 20.0f;
/// Route segments shorter than this are not laid.
constexpr float kShortestRouteSegment = 0.1f;

void LayRoute(engine::Scene& scene, GameObject* parent, const std::vector<Vec3>& points, float trainLength) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 d = points[i + 1] - points[i];
        // Lengths and headings are taken on the flat, ignoring height, so each segment's track is
        // laid level from the height of its first point.
        const float length = glm::length(Vec3(d.x, 0.0f, d.z));
        if (length < kShortestRouteSegment) continue;
        // A heading of zero points along +z and a quarter turn along +x, hence atan2(x, z) here
        // and (sin, cos) in the direction below.
        const float heading = std::atan2(d.x, d.z);
        const Vec3 dir(std::sin(heading), 0.0f, std::cos(heading));
        // Only the route's first segment is lengthened backwards, for the coaches standing behind
        // the first point, and only its last is lengthened forwards. RouteTrackLength adds the
        // same amounts and must be kept in step.
        const float back = i == 0 ? trainLength + kRouteBehind : 0.0f;
        const float ahead = i + 2 == points.size() ? kRouteAhead : 0.0f;
        TrackPath line(TrackPose{points[i] - dir * back, heading});
        line.Straight(length + back + ahead);
        kit::LayTrack(scene, scene.CreateObject("RouteTrack", parent), line, 0.0f, kit::kBranchDepth);
    }
}

// Needs at least two points: the train stands on the first and faces the second. The start trigger
// is placed on the main line, not on the train's own route.
AITrainMovement* BuildTrafficTrain(engine::Scene& scene, GameObject* parent, const AITrainData& t,
                                   const std::vector<Vec3>& points, const TrackPath& mainLine) {
    GameObject* group = scene.CreateObject(t.name + "_Route", parent);
    const float length = TrafficLooks::TrafficTrainLength(t.coaches);
    LayRoute(scene, group, points, length);

    GameObject* train = scene.CreateObject(t.name, parent);
    train->SetTag(Tags::kObstacle);
    const Vec3 d = points[1] - points[0];
    train->GetTransform().SetPositionAndRotation(points[0], glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
    TrafficLooks::TrafficTrain(scene, train, t.coaches, t.colour);
    auto* body = train->AddComponent<engine::Rigidbody>();
    // The body is kinematic, so the physics does not push it about and its movement is left to
    // script.
    body->SetIsKinematic(true);
    // The loop runs to `coaches` inclusive because index 0 is the locomotive: two coaches give
    // three boxes. They trail along -z with 0.6 metres between them, and since the origin is the
    // middle of the locomotive, its front is half a car ahead. TimedStartAt counts on that.
    for (int i = 0; i <= t.coaches; ++i) {
        GameObject* part = scene.CreateObject(i == 0 ? "LocomotiveCollider" : "CoachCollider", train);
        part->SetTag(Tags::kObstacle);
        part->GetTransform().SetLocalPosition(
            Vec3(0.0f, 0.3f + 0.5f * TrafficLooks::kTrafficCarHeight,
                 -static_cast<float>(i) * (TrafficLooks::kTrafficCarLength + 0.6f)));
        part->AddComponent<engine::BoxCollider>()->SetSize(
            Vec3(TrafficLooks::kTrafficCarWidth, TrafficLooks::kTrafficCarHeight, TrafficLooks::kTrafficCarLength));
    }

    auto* movement = train->AddComponent<AITrainMovement>();
    movement->_Speed = t.speed;
    movement->_fWayPointRadius = t.radius;
    // Waypoints start at the second point, because the train already stands on the first. They
    // hang under the route's group and not under the train, or they would move along with it and
    // never be reached.
    for (size_t i = 1; i < points.size(); ++i) {
        GameObject* wp = scene.CreateObject(t.name + "_WayPoint" + std::to_string(i), group);
        wp->GetTransform().SetPosition(points[i]);
        movement->_WayPoints.push_back(&wp->GetTransform());
    }

    GameObject* start = AddTrackTrigger(scene, parent, t.name + "_Start", Tags::kAIStart, mainLine, t.startAt,
                                      Vec3(t.startWidth, 5.0f, t.startLength));
    start->AddComponent<AIStartColliderManager>()->_Train = movement;
    return movement;
}

void BuildAlarmCar(engine::Scene& scene, GameObject* parent, const AlarmCarData& c, const TrackPath& mainLine,
                   size_t index) {
    GameObject* car = scene.CreateObject("AlarmCar" + std::to_string(index + 1), parent);
    car->SetTag(Tags::kObstacle);
    // The angle's sign flips with the side, so the same value gives mirrored poses to the left and
    // the right of the line.
    const float heading = mainLine.PoseAt(c.at).heading + (c.right ? -1.0f : 1.0f) * c.angle * engine::kDegToRad;
    car->GetTransform().SetPositionAndRotation(Beside(mainLine, c.at, c.right, c.offset),
                                               glm::angleAxis(heading, Vec3(0, 1, 0)));
    TrafficLooks::Car(scene, car, c.colour);
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(1.8f, 1.7f, 4.2f));
    // The centre is raised by half the box's height of 1.7, which puts its underside at the car's
    // origin.
    box->SetCenter(Vec3(0.0f, 0.85f, 0.0f));
    auto* item = car->AddComponent<CollisionItemCar>();
    item->AlarmDelay = c.delay;
    for (int i = 0; i < c.lamps; ++i) {
        // Lamps are spread evenly from -0.55 to 0.55: three stand at -0.55, 0 and 0.55. A single
        // lamp is handled apart, as it would otherwise divide by zero.
        const float x = c.lamps == 1 ? 0.0f : -0.55f + 1.1f * static_cast<float>(i) / static_cast<float>(c.lamps - 1);
        item->AlarmLights.push_back(TrafficLooks::AlarmLamp(scene, car, Vec3(x, 1.82f, -0.2f), i % 2 == 0));
    }
}

void BuildHintTriggers(engine::Scene& scene, GameObject* parent, const TrafficData& data, const TrackPath& mainLine) {
    for (const HintTriggerData& h : data.hintTriggers) {
        AddTrackTrigger(scene, parent, h.name, Tags::kUntagged, mainLine, h.at, Vec3(h.width, 5.0f, h.length));
    }
}

}  // namespace

namespace {

/// Half the width the player's train needs across the main line, metres.
constexpr float kLineHalfWidth = 3.0f;

/// Metres along a crossing route over which a train is on the main line's width.
float AcrossLine(const CrossingRouteData& c) {
    // A route that crosses at a slant stays on the line's width for longer: 3 metres at 90
    // degrees, 6 at 30. The floor of 0.3 caps the result at 10 metres, so a nearly parallel route
    // does not give an endless one.
    return kLineHalfWidth / std::max(0.3f, std::fabs(std::sin(c.angle * engine::kDegToRad)));
}

}  // namespace

// A crossing route becomes two points, `before` metres ahead of the crossing and `after` metres
// past it, both at the height of the line there. Any other route uses its listed points, which
// must number at least two for BuildTraffic.
std::vector<Vec3> RoutePoints(const AITrainData& t, const TrackPath& mainLine) {
    if (!t.crossing) return t.points;
    const TrackPose at = mainLine.PoseAt(t.crossing->at);
    const float heading = at.heading + t.crossing->angle * engine::kDegToRad;
    const Vec3 dir(std::sin(heading), 0.0f, std::cos(heading));
    return {at.position - dir * t.crossing->before, at.position + dir * t.crossing->after};
}

// Adds up the track that LayRoute lays without building it. The same short segments are left out,
// so the two must share one threshold.
float RouteTrackLength(const std::vector<Vec3>& points, int coaches) {
    float total = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 d = points[i + 1] - points[i];
        const float length = glm::length(Vec3(d.x, 0.0f, d.z));
        if (length >= kShortestRouteSegment) total += length;
    }
    return total + TrafficLooks::TrafficTrainLength(coaches) + kRouteBehind + kRouteAhead;
}

// Gives the centre of the start volume, counted back from where the player should be when the
// trains meet. With the crossing at 500, a volume 10 long, 7 seconds of wait and delay together
// and a top speed of 20, the centre is 497 + 5 - 140 = 362. The near side is then at 357, and 140
// metres on from there is 497, the line's edge. t.speed is a divisor and must not be zero.
float TimedStartAt(const AITrainData& t, float topSpeed) {
    if (!t.crossing) return t.startAt;
    const CrossingRouteData& c = *t.crossing;
    // The crossing train's front (half a car ahead of where it stands) reaches the line's edge...
    const float onLine = std::max(0.0f, c.before - 0.5f * TrafficLooks::kTrafficCarLength - AcrossLine(c)) / t.speed;
    // ... and the player's front, entering the volume at its near side, arrives just after.
    const float at = c.at - kLineHalfWidth + 0.5f * t.startLength - topSpeed * (onLine + kCrossingMeetDelay);
    // Near the start of the line the volume cannot go back far enough. It is then held with its
    // near side half its length past the start, and the timing gets shorter than worked out above.
    return std::max(at, t.startLength);
}

// The distance along the route at which the whole train has left the main line. With `before` 60,
// a train of 50 and a square crossing, that is 60 + 50 + 3 + 5 = 118. The route's `after` has to
// cover everything beyond `before`, 58 here, or AlongRoute puts the enabler at the route's end.
float ClearedAlong(const AITrainData& t) {
    if (!t.crossing) return 0.0f;
    const CrossingRouteData& c = *t.crossing;
    // The enabler's near side is half its depth short of its centre; the front is half a car ahead of the origin.
    return c.before + TrafficLooks::TrafficTrainLength(t.coaches) + AcrossLine(c) + 5.0f;
}

// Joins the main line's chords before the switch to the branch's chords. Because leavesAt is the
// start of a chord, the cut falls between two chords and none is split. Without an end branch the
// route is the main line itself.
TrackPath RouteToEndStation(const TrackPath& mainLine, const TrafficBuild& build) {
    if (!build.endBranch) return mainLine;
    const size_t last = mainLine.ChordAt(build.endBranch->leavesAt);
    std::vector<TrackChord> chords(mainLine.Chords().begin(), mainLine.Chords().begin() + static_cast<long>(last));
    const auto& branch = build.endBranch->path.Chords();
    chords.insert(chords.end(), branch.begin(), branch.end());
    if (chords.empty()) return mainLine;
    return TrackPath::FromChords(chords);
}

DrivingRoute DrivingRouteOf(const TrackPath& mainLine, const TrafficBuild& build) {
    DrivingRoute route;
    route.path = RouteToEndStation(mainLine, build);
    for (const JunctionRoute& j : build.junctions) route.junctions.push_back({j.volumeFrom, j.volumeTo, j.turn});
    // Signals and their distances are two lists matched by index, so the loop stops at the shorter
    // one.
    for (size_t i = 0; i < build.signals.size() && i < build.signalsAt.size(); ++i) {
        // Signals on the main line past the end station's branch do not lie on the way.
        if (build.endBranch && build.signalsAt[i] > build.endBranch->leavesAt) continue;
        route.signals.push_back({build.signalsAt[i], build.signals[i]});
    }
    // The signals come in the order of the level's data, so they are sorted here by distance along
    // the line.
    std::sort(route.signals.begin(), route.signals.end(),
              [](const DrivingRoute::Signal& a, const DrivingRoute::Signal& b) { return a.at < b.at; });
    if (build.endBranch) route.endBranch = DrivingRoute::Branch{build.endBranch->leavesAt, build.endBranch->segments};
    return route;
}

RouteMap MakeRouteMap(const TrafficData& data, const TrackPath& mainLine, const TrafficBuild& build) {
    RouteMap map;
    map.route = RouteToEndStation(mainLine, build);
    for (const JunctionRoute& j : build.junctions) {
        // The end station's branch is already part of map.route. Listing it again would show the
        // player's own way as another line.
        if (build.endBranch && build.endBranch->junction == j.name) continue;
        for (const JunctionData& d : data.junctions) {
            // A loop is on the way: a train on it is beside the route, not on another line.
            if (d.name != j.name || d.leadsTo == JunctionData::LeadsTo::MainLine) continue;
            // The branch is laid again from its chord's start, just as BuildJunction does, so the
            // map's line matches the track. Junctions are matched by name, so names have to be
            // unique within a level.
            const TrackChord& c = mainLine.Chords()[mainLine.ChordAt(d.at)];
            map.others.push_back({j.name, TrackPath::Laid(TrackPose{c.start, c.heading}, d.segments)});
        }
    }
    if (build.endBranch) {
        const size_t from = mainLine.ChordAt(build.endBranch->leavesAt);
        // Past the branch, the rest of the main line counts as another line, provided that at
        // least two chords of it remain.
        if (from + 1 < mainLine.Chords().size()) {
            map.others.push_back({"MainLine", mainLine.SubPath(from, mainLine.Chords().size())});
        }
    }
    return map;
}

// Works from the data alone, so it also gives the branches of junctions that BuildTraffic would
// leave out for standing too close together. Loops are included in full.
std::vector<TrackPath> BranchLines(const TrafficData& data, const TrackPath& mainLine) {
    std::vector<TrackPath> lines;
    for (const JunctionData& j : data.junctions) {
        const size_t first = mainLine.ChordAt(j.at);
        if (first >= mainLine.Chords().size()) continue;
        const TrackChord& c = mainLine.Chords()[first];
        lines.push_back(TrackPath::Laid(TrackPose{c.start, c.heading}, j.segments));
    }
    return lines;
}

std::vector<TrackPath> TrafficLines(const TrafficData& data, const TrackPath& mainLine) {
    std::vector<TrackPath> lines = BranchLines(data, mainLine);
    for (const AITrainData& t : data.traffic) {
        const std::vector<Vec3> points = RoutePoints(t, mainLine);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec3 d = points[i + 1] - points[i];
            const float length = glm::length(Vec3(d.x, 0.0f, d.z));
            // The same threshold as in LayRoute. These lines run just from point to point, without
            // the extra track behind and ahead.
            if (length < 0.1f) continue;
            TrackPath line(TrackPose{points[i], std::atan2(d.x, d.z)});
            line.Straight(length);
            lines.push_back(line);
        }
    }
    return lines;
}

// Lists the chord ranges that RelayMainLine leaves open. It must be given the junctions that were
// really laid, or walls would be opened where no switch stands.
std::vector<std::pair<size_t, size_t>> MainLineWallGaps(const TrafficData& data, const TrackPath& mainLine) {
    std::vector<std::pair<size_t, size_t>> gaps;
    for (const JunctionData& j : data.junctions) {
        const size_t first = mainLine.ChordAt(j.at);
        gaps.emplace_back(first, ReachEnd(mainLine, first));
        // A loop's trailing points: the reach before where it runs back on.
        if (j.leadsTo == JunctionData::LeadsTo::MainLine) {
            // Stepping back a centimetre keeps the end of the gap in the chord before the meeting
            // point when that point falls exactly on a joint. The +1 then makes the end exclusive.
            gaps.emplace_back(mainLine.ChordAt(j.rejoinsAt - kJunctionReach), mainLine.ChordAt(j.rejoinsAt - 0.01f) + 1);
        }
    }
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

TrafficBuild BuildTraffic(engine::Scene& scene, const TrafficData& data, const TrackPath& mainLine,
                          const TrafficContext& context) {
    engine::Engine::BuildScope build(scene.GetEngine());
    TrafficBuild result;
    GameObject* root = scene.CreateObject("Traffic");

    // Junctions whose zones overlap cannot both own the main line's walls there.
    std::vector<const JunctionData*> junctions;
    // Pointers are sorted instead of the data, which is const. The order matters, because each
    // junction is checked only against the zone of the last one laid before it.
    for (const JunctionData& j : data.junctions) junctions.push_back(&j);
    std::sort(junctions.begin(), junctions.end(), [](const auto* a, const auto* b) { return a->at < b->at; });
    // A copy of the data that ends up holding just the junctions that were built, for
    // MainLineWallGaps to read.
    TrafficData laid = data;
    laid.junctions.clear();
    size_t freeFrom = 0;
    for (const JunctionData* j : junctions) {
        const size_t first = mainLine.ChordAt(j->at);
        // The zone's end is exclusive: after a zone of [8, 14), a junction whose chord is 14 is
        // laid and one whose chord is 12 is left out.
        if (first < freeFrom) {
            engine::LogError("traffic: junction '" + j->name + "' is too close to the one before it; left out");
            continue;
        }
        // A junction that fails here is not added to `laid` and does not move `freeFrom`, so the
        // walls stay closed there and the next junction may still use the space.
        if (auto route = BuildJunction(scene, root, *j, mainLine, result.endBranch)) {
            result.junctions.push_back(*route);
            laid.junctions.push_back(*j);
            freeFrom = ReachEnd(mainLine, first);
        }
    }
    // With no junction laid, the original walls and deck stay as they are, switched on and in one
    // piece.
    if (context.mainLineWalls != nullptr && !laid.junctions.empty()) {
        RelayMainLine(scene, *context.mainLineWalls, laid, mainLine, false);
    }
    if (context.mainLineDeck != nullptr && !laid.junctions.empty()) {
        RelayMainLine(scene, *context.mainLineDeck, laid, mainLine, true);
    }

    std::vector<std::vector<Vec3>> routes;
    // Taken by value, so that a timed start can replace startAt without changing the level's data.
    // Trains and routes are added in the order of data.traffic, and the signals below use the same
    // index to find a route.
    for (AITrainData t : data.traffic) {
        if (t.startTimed) t.startAt = TimedStartAt(t, context.topSpeed);
        routes.push_back(RoutePoints(t, mainLine));
        result.trains.push_back(BuildTrafficTrain(scene, root, t, routes.back(), mainLine));
    }
    for (const SignalData& s : data.signals) {
        SignalManager* signal = BuildSignal(scene, root, s, mainLine);
        result.signals.push_back(signal);
        result.signalsAt.push_back(s.at);
        for (size_t i = 0; i < data.traffic.size(); ++i) {
            // The enabler is tied to its train by name. If no train bears that name, the signal is
            // built without an enabler.
            if (data.traffic[i].name != s.enabler.train) continue;
            GameObject* enabler = scene.CreateObject(s.name + "_Enabler", root);
            // A distance given in the data wins; otherwise the enabler goes where the train has
            // cleared the main line. For a train without a crossing, that fallback is zero, the
            // route's first point.
            const float along = s.enabler.along.value_or(ClearedAlong(data.traffic[i]));
            // Raised by half its height, so that the box stands on the route instead of being sunk
            // halfway into it.
            enabler->GetTransform().SetPosition(AlongRoute(routes[i], along) + Vec3(0.0f, 0.5f * s.enabler.size.y, 0.0f));
            const Vec3 d = routes[i][1] - routes[i][0];
            enabler->GetTransform().SetRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
            auto* box = enabler->AddComponent<engine::BoxCollider>();
            box->SetSize(s.enabler.size);
            // As a trigger the box reports the train that enters it but does not block it.
            box->SetTrigger(true);
            enabler->AddComponent<GreenSignalEnabler>()->_signal = signal;
        }
    }
    for (size_t i = 0; i < data.alarmCars.size(); ++i) BuildAlarmCar(scene, root, data.alarmCars[i], mainLine, i);
    for (size_t i = 0; i < data.roadVehicles.size(); ++i) {
        BuildRoadVehicle(scene, root, data.roadVehicles[i], mainLine, i, context.seed);
    }
    // Every level warns of red signals and says when to brake; a teaching level teaches the controls too.
    result.hints = BuildHintLayer(scene, context.hintCanvas, data.hintLayer && data.hintPanel, data.hintLayer);
    if (data.hintLayer) BuildHintTriggers(scene, root, data, mainLine);
    return result;
}

}  // namespace game
