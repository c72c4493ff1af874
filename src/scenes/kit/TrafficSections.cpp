/*
 * Turns the traffic lists of a level's JSON into TrafficData and checks them on the way.
 * ReadTrafficSections makes one Reader that knows the main line's length, and ReadList hands each
 * item to its own reader with its path for messages and its index. The item readers check what one
 * entry can show by itself. CheckLinks must run last, because it compares entries with each other
 * and across lists, such as a signal's train with the trains read.
 */
#include "scenes/kit/TrafficSections.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/SceneIds.h"

namespace game {

namespace {

using Json = nlohmann::json;

// What no level needs (so that any level read builds quickly): the limits of
// the traffic sections' lists.
constexpr size_t kMaxJunctions = 20;
constexpr size_t kMaxSignals = 50;
// What moves, or blinks, costs every frame: at most these many of each.
constexpr size_t kMaxTrains = 8;
constexpr size_t kMaxPoints = 200;    ///< waypoints of one train
constexpr size_t kMaxAlarmCars = 12;
constexpr size_t kMaxRoadVehicles = 12;
constexpr size_t kMaxHints = 50;
// The speed messages in ReadTrain and ReadRoadVehicle spell out 100, so a new limit must be
// written there as well.
constexpr float kMaxSpeed = 100.0f;  ///< of another train or a road vehicle, m/s

/// The level reader with the main line's length, for distances along it.
class Reader : public LevelJsonReader {
public:
    Reader(std::vector<std::string>& warnings, const std::string& source, float length)
        : LevelJsonReader(warnings, source), trackLength(length) {}

    using LevelJsonReader::Along;
    // Without the using-declaration above, this overload would hide the base's Along with four
    // arguments, which it calls.
    float Along(const Json& parent, const char* key, const std::string& where) const {
        return Along(parent, key, where, trackLength);
    }

    const float trackLength;
};

// The fallback's number picks its word, so the names must stay in the order of the enum's values.
// A missing "turn" then goes through the same comparisons as a written one. Nothing is returned
// after Fail, so this relies on Fail throwing.
turnmode ReadTurn(const Reader& r, const Json& j, const std::string& where, turnmode fallback) {
    const char* names[] = {"none", "left", "right"};
    const std::string s = r.Text(j, "turn", where, names[static_cast<int>(fallback)]);
    if (s == "none") return turnmode::NONE;
    if (s == "left") return turnmode::LEFT;
    if (s == "right") return turnmode::RIGHT;
    r.Fail(Reader::Join(where, "turn"), "must be \"left\", \"right\" or \"none\", not " + Reader::Quote(s));
}

// The order of reading matters: the side is needed to check the first segment and to choose the
// default turn, and "leadsTo" decides the default of "take" and whether a station belongs here.
JunctionData ReadJunction(const Reader& r, const Json& j, const std::string& where, size_t index) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"name", "at", "side", "segments", "turn", "leadsTo", "take", "station", "indicator"});
    JunctionData d;
    // Names count from one while the index counts from zero: the first unnamed entry becomes
    // Junction1.
    d.name = r.Text(j, "name", where, "Junction" + std::to_string(index + 1));
    d.at = r.Along(j, "at", where);
    if (d.at + JunctionData::kReach > r.trackLength) {
        r.Fail(Reader::Join(where, "at"), "lies off the track: a junction needs " +
                                              std::to_string(static_cast<int>(JunctionData::kReach)) +
                                              " m of main line after it");
    }
    d.right = r.Right(j, where, false);
    d.indicator = r.Flag(j, "indicator", where, d.indicator);
    const std::string segs = Reader::Join(where, "segments");
    if (!j.contains("segments")) r.Fail(segs, "is missing");
    d.segments = r.Segments(j["segments"], segs);
    const TrackSegment& first = d.segments.front();
    // The first segment must leave the main line on the junction's own side: with side right, a
    // curve of 30 degrees passes, while -30 or a straight fails.
    if (!first.curve || (first.degrees > 0.0f) != d.right) {
        r.Fail(Reader::Index(segs, 0), std::string("must be a curve to the ") + (d.right ? "right" : "left") +
                                   " (positive degrees turn right)");
    }
    d.turn = ReadTurn(r, j, where, d.right ? turnmode::RIGHT : turnmode::LEFT);
    const std::string leads = r.Text(j, "leadsTo", where, "bufferStop");
    if (leads == "bufferStop") {
        d.leadsTo = JunctionData::LeadsTo::BufferStop;
    } else if (leads == "endStation") {
        d.leadsTo = JunctionData::LeadsTo::EndStation;
    } else if (leads == "mainLine") {
        d.leadsTo = JunctionData::LeadsTo::MainLine;
    } else {
        r.Fail(Reader::Join(where, "leadsTo"),
               "must be \"bufferStop\", \"endStation\" or \"mainLine\", not " + Reader::Quote(leads));
    }
    // A branch that leads somewhere is taken unless the level says otherwise; one that ends at a
    // buffer stop is not.
    d.take = r.Flag(j, "take", where, d.leadsTo != JunctionData::LeadsTo::BufferStop);
    // Checked on the final values, defaults included: turn "none" with "leadsTo" set to "mainLine"
    // fails unless "take" is written as false.
    if (d.take && d.turn == turnmode::NONE) r.Fail(Reader::Join(where, "take"), "a junction with turn \"none\" cannot be taken");
    if (d.leadsTo == JunctionData::LeadsTo::EndStation) {
        const std::string at = Reader::Join(where, "station");
        if (!j.contains("station")) r.Fail(at, "is missing (the branch leads to the end station)");
        const Json& s = r.Object(j["station"], at);
        r.CheckKeys(s, at, {"along", "length", "side", "name", "stopBoard", "platform"});
        // Measured along the branch and not along the main line, so the main line's length is no
        // limit here; the branch's own length is checked below.
        d.station.at = r.Required(s, "along", at);
        d.station.length = r.Positive(s, "length", at, d.station.length);
        d.station.side = r.Right(s, at, false) ? TrackSide::Right : TrackSide::Left;
        d.station.name = r.Text(s, "name", at, d.station.name);
        // Needs the platform's length, which must therefore be read before it.
        d.station.stopBoard = ReadStopBoard(r, s, at, d.station);
        d.station.platform = r.Integer(s, "platform", at, 0, 0, 99);
        float branchLength = 0.0f;
        for (const TrackSegment& seg : d.segments) branchLength += seg.Length();
        // The position is the platform's middle. On a 300 m branch a 100 m platform fits from 50
        // to 250; at 40 it would begin at -10 and fail.
        if (d.station.at - 0.5f * d.station.length < 0.0f || d.station.at + 0.5f * d.station.length > branchLength) {
            r.Fail(Reader::Join(at, "along"), "the platform must lie on the branch (it is " +
                                          std::to_string(static_cast<int>(branchLength)) + " m long)");
        }
    } else if (j.contains("station")) {
        // A station on another kind of branch is refused, so that it is not silently left out of
        // the level.
        r.Fail(Reader::Join(where, "station"), "only a branch that leads to the end station has one");
    }
    return d;
}

SignalData ReadSignal(const Reader& r, const Json& j, const std::string& where, size_t index) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"name", "at", "side", "offset", "enabler"});
    SignalData d;
    d.name = r.Text(j, "name", where, "Signal" + std::to_string(index + 1));
    d.at = r.Along(j, "at", where);
    d.right = r.Right(j, where, true);
    d.offset = r.Positive(j, "offset", where, d.offset);
    const std::string at = Reader::Join(where, "enabler");
    if (!j.contains("enabler")) r.Fail(at, "is missing");
    const Json& e = r.Object(j["enabler"], at);
    r.CheckKeys(e, at, {"train", "along", "size"});
    d.enabler.train = r.Text(e, "train", at, "");
    // Only the presence of a name is checked here. Whether such a train exists has to wait for
    // CheckLinks, as the signals are read before the traffic.
    if (d.enabler.train.empty()) r.Fail(Reader::Join(at, "train"), "is missing");
    // Read only when present, because the fallback of 0 would otherwise replace the field's own
    // default.
    if (e.contains("along")) d.enabler.along = r.NonNegative(e, "along", at, 0.0f);
    if (e.contains("size")) d.enabler.size = r.Vector(e["size"], Reader::Join(at, "size"), true);
    return d;
}

// A train follows one of two routes: a straight crossing of the main line, given by place and
// angle, or a list of points. The start area is read first, since a timed start is allowed with
// only one of them.
AITrainData ReadTrain(const Reader& r, const Json& j, const std::string& where, size_t index) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"name", "speed", "radius", "coaches", "colour", "start", "crossing", "points"});
    AITrainData d;
    d.name = r.Text(j, "name", where, "Traffic" + std::to_string(index + 1));
    d.speed = r.Positive(j, "speed", where, d.speed);
    if (d.speed > kMaxSpeed) r.Fail(Reader::Join(where, "speed"), "must be at most 100 m/s");
    d.radius = r.Positive(j, "radius", where, d.radius);
    d.coaches = r.Integer(j, "coaches", where, d.coaches, 0, 8);
    d.colour = r.Colour(j, "colour", where, d.colour);
    const std::string start = Reader::Join(where, "start");
    if (!j.contains("start")) r.Fail(start, "is missing");
    const Json& s = r.Object(j["start"], start);
    r.CheckKeys(s, start, {"at", "timed", "length", "width"});
    d.startTimed = r.Flag(s, "timed", start, false);
    // A timed start has no place of its own in the level, so "at" beside it is a contradiction;
    // startAt then keeps its default.
    if (d.startTimed && s.contains("at")) r.Fail(start, "has either \"at\" or \"timed\"");
    if (!d.startTimed) d.startAt = r.Along(s, "at", start);
    d.startLength = r.Positive(s, "length", start, d.startLength);
    d.startWidth = r.Positive(s, "width", start, d.startWidth);
    // Equal answers mean both are given or neither is, so this one test refuses both cases.
    if (j.contains("crossing") == j.contains("points")) r.Fail(where, "needs either \"crossing\" or \"points\"");
    if (j.contains("crossing")) {
        const std::string at = Reader::Join(where, "crossing");
        const Json& c = r.Object(j["crossing"], at);
        r.CheckKeys(c, at, {"at", "angle", "before", "after"});
        CrossingRouteData route;
        route.at = r.Along(c, "at", at);
        route.angle = r.Number(c, "angle", at, route.angle);
        // The sign is free, so 90 and -90 both pass; 10 and 170 run too nearly along the line and
        // fail.
        if (std::fabs(route.angle) < 20.0f || std::fabs(route.angle) > 160.0f) {
            r.Fail(Reader::Join(at, "angle"), "must cross the line at 20 to 160 degrees");
        }
        route.before = r.Positive(c, "before", at, route.before);
        route.after = r.Positive(c, "after", at, route.after);
        d.crossing = route;
    } else {
        if (d.startTimed) r.Fail(Reader::Join(start, "timed"), "needs a \"crossing\" route");
        const std::string at = Reader::Join(where, "points");
        const Json& list = r.List(j["points"], at, kMaxPoints);
        // The first point is where the train stands, and it counts towards kMaxPoints: a full list
        // of 200 holds 199 waypoints.
        if (list.size() < 2) r.Fail(at, "needs where the train stands and at least one waypoint");
        for (size_t i = 0; i < list.size(); ++i) d.points.push_back(r.Vector(list[i], Reader::Index(at, i), false));
    }
    return d;
}

AlarmCarData ReadAlarmCar(const Reader& r, const Json& j, const std::string& where) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"at", "side", "offset", "angle", "lamps", "delay", "colour"});
    AlarmCarData d;
    d.at = r.Along(j, "at", where);
    d.right = r.Right(j, where, false);
    d.offset = r.Number(j, "offset", where, d.offset);
    // This also refuses negative offsets, which Number is not asked to do: the side of the line
    // comes from "side", not from the sign.
    if (d.offset < 3.5f) r.Fail(Reader::Join(where, "offset"), "must keep the car clear of the line (3.5 m or more)");
    d.angle = r.Number(j, "angle", where, d.angle);
    d.lamps = r.Integer(j, "lamps", where, d.lamps, 1, 8);
    d.delay = r.Positive(j, "delay", where, d.delay);
    d.colour = r.Colour(j, "colour", where, d.colour);
    return d;
}

RoadVehicleData ReadRoadVehicle(const Reader& r, const Json& j, const std::string& where) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"at", "angle", "length", "speed", "side", "colour"});
    RoadVehicleData d;
    d.at = r.Along(j, "at", where);
    d.angle = r.Number(j, "angle", where, d.angle);
    d.length = r.Positive(j, "length", where, d.length);
    d.speed = r.Positive(j, "speed", where, d.speed);
    if (d.speed > kMaxSpeed) r.Fail(Reader::Join(where, "speed"), "must be at most 100 m/s");
    d.right = r.Right(j, where, false);
    // Tested on the value in use, so a default length would have to pass it too.
    if (d.length < 20.0f) r.Fail(Reader::Join(where, "length"), "must be 20 m or more");
    d.colour = r.Colour(j, "colour", where, d.colour);
    return d;
}

// The section's presence alone turns the hint layer on: an empty object gives the layer with its
// panel and no triggers.
void ReadHints(const Reader& r, const Json& j, const std::string& where, TrafficData& d) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"panel", "triggers"});
    d.hintLayer = true;
    d.hintPanel = r.Flag(j, "panel", where, true);
    if (!j.contains("triggers")) return;
    const std::string at = Reader::Join(where, "triggers");
    const Json& list = r.List(j["triggers"], at, kMaxHints);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string w = Reader::Index(at, i);
        const Json& t = r.Object(list[i], w);
        r.CheckKeys(t, w, {"name", "at", "length", "width"});
        HintTriggerData h;
        h.name = r.Text(t, "name", w, "");
        // The message below spells these names out, so a changed or added trigger name must be
        // written in both places.
        if (h.name != TriggerNames::kBrake && h.name != TriggerNames::kCam && h.name != TriggerNames::kStation &&
            h.name != TriggerNames::kTurn) {
            r.Fail(Reader::Join(w, "name"),
                   "must be \"BrakeTrigger\", \"CamTrigger\", \"StationTrigger\" or \"TurnTrigger\", not " + Reader::Quote(h.name));
        }
        h.at = r.Along(t, "at", w);
        h.length = r.Positive(t, "length", w, h.length);
        h.width = r.Positive(t, "width", w, h.width);
        d.hintTriggers.push_back(h);
    }
}

// A missing key leaves `out` as it was, and items are appended to what it already holds. `read`
// gets the item, its path such as the key with its index, and the index itself for default names.
template <typename T, typename Fn>
void ReadList(const Reader& r, const Json& root, const char* key, size_t maxItems, std::vector<T>& out, Fn&& read) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    const Json& list = r.List(*it, key, maxItems);
    for (size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], Reader::Index(key, i), i));
}

// Holds the rules that no entry can check alone, so it needs all the lists filled. The messages
// build their paths from the list index, which works because ReadList keeps the order of the JSON.
void CheckLinks(const Reader& r, const TrafficData& d) {
    float branches = 0.0f;
    for (const JunctionData& j : d.junctions) {
        for (const TrackSegment& seg : j.segments) branches += seg.Length();
    }
    // One limit for all branches together: several that are each short enough can still fail as a
    // sum.
    if (branches > Reader::kMaxTrackLength) {
        r.Fail("junctions", "branches lay more than " + std::to_string(static_cast<int>(Reader::kMaxTrackLength)) +
                                " m of track together");
    }
    for (size_t i = 0; i < d.junctions.size(); ++i) {
        // Compares each pair once, so the junctions may be listed in any order, and the message
        // names the later entry. Two that lie exactly kReach apart pass.
        for (size_t k = 0; k < i; ++k) {
            if (std::fabs(d.junctions[i].at - d.junctions[k].at) < JunctionData::kReach) {
                r.Fail(Reader::Index("junctions", i) + ".at",
                       "overlaps " + Reader::Index("junctions", k) + " (junctions lie at least " +
                           std::to_string(static_cast<int>(JunctionData::kReach)) + " m apart)");
            }
        }
    }
    std::set<std::string> trains;
    for (size_t i = 0; i < d.traffic.size(); ++i) {
        // Default names count too: a first train named "Traffic2" clashes with an unnamed second
        // one, which gets that same name. Signals find their train by name, so a name must mean
        // one train.
        if (!trains.insert(d.traffic[i].name).second) r.Fail(Reader::Index("traffic", i) + ".name", "is used twice");
    }
    for (size_t i = 0; i < d.signals.size(); ++i) {
        if (trains.count(d.signals[i].enabler.train) == 0) {
            r.Fail(Reader::Index("signals", i) + ".enabler.train", "names no train of \"traffic\": " + Reader::Quote(d.signals[i].enabler.train));
        }
    }
    int endStations = 0;
    // Counts across the whole list, since ReadJunction sees one junction at a time and cannot tell
    // that another already leads there.
    for (const JunctionData& j : d.junctions) endStations += j.leadsTo == JunctionData::LeadsTo::EndStation ? 1 : 0;
    if (endStations > 1) r.Fail("junctions", "only one branch can lead to the end station");
}

}  // namespace

// Takes `read` with its length already set. Only the default is cut to half the platform: a
// default of 8 becomes 5 on a 10 m platform and stays 8 on a 100 m one. A written value is kept as
// it is, up to the full length, and refused beyond that.
float ReadStopBoard(const LevelJsonReader& r, const LevelJsonReader::Json& station, const std::string& where,
                    const StationData& read) {
    const float board = r.NonNegative(station, "stopBoard", where, std::min(read.stopBoard, 0.5f * read.length));
    if (board > read.length) r.Fail(LevelJsonReader::Join(where, "stopBoard"), "must lie on the platform");
    return board;
}

// Items go straight into `d`, so when a check throws, the entries read before it stay there and
// `d` should not be used as a whole level.
void ReadTrafficSections(std::vector<std::string>& warnings, const std::string& source, const Json& root,
                         float trackLength, TrafficData& d) {
    const Reader r(warnings, source, trackLength);
    ReadList(r, root, "junctions", kMaxJunctions, d.junctions,
             [&](const Json& j, const std::string& w, size_t i) { return ReadJunction(r, j, w, i); });
    ReadList(r, root, "signals", kMaxSignals, d.signals,
             [&](const Json& j, const std::string& w, size_t i) { return ReadSignal(r, j, w, i); });
    ReadList(r, root, "traffic", kMaxTrains, d.traffic,
             [&](const Json& j, const std::string& w, size_t i) { return ReadTrain(r, j, w, i); });
    // Alarm cars and road vehicles have no names, so their readers do without the index.
    ReadList(r, root, "alarmCars", kMaxAlarmCars, d.alarmCars,
             [&](const Json& j, const std::string& w, size_t) { return ReadAlarmCar(r, j, w); });
    ReadList(r, root, "roadVehicles", kMaxRoadVehicles, d.roadVehicles,
             [&](const Json& j, const std::string& w, size_t) { return ReadRoadVehicle(r, j, w); });
    if (root.contains("hints")) ReadHints(r, root["hints"], "hints", d);
    // Runs even when the lists are empty, and then finds nothing to refuse.
    CheckLinks(r, d);
}

}  // namespace game
