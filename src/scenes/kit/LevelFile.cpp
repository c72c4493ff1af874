/*
 * Turns the JSON text of one level into a LevelData, or into an error that names the field at
 * fault. ParseLevelData runs the section readers in a fixed order over one shared level, because
 * later ones lean on earlier results: the track gives the line's length that places are checked
 * against, and the theme gives the ground colour that scenery may replace. Checks that need
 * several sections at once, such as level ground at junctions and where loops rejoin, come last.
 * Any r.Fail ends the whole read by an exception; the readers count on it not returning, since
 * they use the iterator they have just tested right after it.
 */
#include "scenes/kit/LevelFile.h"

#include <algorithm>
#include <cmath>

#include "scenes/kit/LevelJsonReader.h"
#include "scenes/kit/TrafficSections.h"

namespace game {

namespace {

using Json = nlohmann::json;
using Reader = LevelJsonReader;

// What no level needs (so that any level read builds quickly): the limits of
// the lists that cost the most to build; others hold at most kMaxListItems.
constexpr size_t kMaxTriggers = 200;
constexpr size_t kMaxStations = 50;
constexpr size_t kMaxRoads = 100;
constexpr size_t kMaxSpeedLimits = 100;  ///< each has its boards beside the line
/// A road longer than the view reaches, or wider than a highway, only costs.
constexpr float kMaxRoadLength = 2000.0f;
// ReadScenery's messages spell out both road limits as plain text, so a change to either number
// needs the same change there.
constexpr float kMaxRoadWidth = 40.0f;
// Every structure is compared with all those before it, so this limit also keeps that work small:
// 20 structures make at most 190 pairs.
constexpr size_t kMaxStructures = 20;
/// The shortest bridge, viaduct or tunnel, metres.
constexpr float kMinStructure = 30.0f;
/// Changes of grade of one line.
constexpr size_t kMaxGradeChanges = 100;
/// The steepest grade a train climbs, percent.
constexpr float kMaxGradePercent = 3.0f;
/// How near a loop's end must come to the main line: metres off it, degrees across it.
constexpr float kLoopOff = 0.05f;
// In degrees, while headings along the track are in radians: PlaceLoops converts it, 0.2 degrees
// being about 0.0035 radians.
constexpr float kLoopTurn = 0.2f;
/// Radii of the vertical curves, metres: gentler than a few hundred metres is felt as a bump.
constexpr float kMinCurveRadius = 500.0f;
// The message in ReadProfile repeats both radii as text, so keep the three places in step.
constexpr float kMaxCurveRadius = 20000.0f;

// The reader speaks of sides as a "right" flag, so the fallback goes in as a bool and the answer
// comes back as a TrackSide.
TrackSide ReadSide(const Reader& r, const Json& parent, const std::string& where, TrackSide fallback) {
    return r.Right(parent, where, fallback == TrackSide::Right) ? TrackSide::Right : TrackSide::Left;
}

// Reads the changes of grade in order along the line, then builds the profile and checks it as a
// whole. The second pass is needed because where a vertical curve starts and ends is known only to
// the finished HeightProfile. Needs the length of the main line, so the segments must have been
// read before. Without "grades" the list stays empty and both loops have nothing to check.
HeightProfile ReadProfile(const Reader& r, const Json& j, float length) {
    const std::string where = "track.profile";
    r.Object(j, where);
    r.CheckKeys(j, where, {"curveRadius", "grades"});
    const float radius = r.Number(j, "curveRadius", where, HeightProfile::kDefaultCurveRadius);
    if (radius < kMinCurveRadius || radius > kMaxCurveRadius) {
        r.Fail(where + ".curveRadius", "must be 500 to 20000 m");
    }
    std::vector<HeightProfile::Change> changes;
    if (const auto g = j.find("grades"); g != j.end()) {
        r.List(*g, where + ".grades", kMaxGradeChanges);
        for (size_t i = 0; i < g->size(); ++i) {
            const std::string at = Reader::Index(where + ".grades", i);
            const Json& c = r.Object((*g)[i], at);
            r.CheckKeys(c, at, {"from", "grade"});
            HeightProfile::Change change;
            change.from = r.Along(c, "from", at, length);
            // The file gives percent and the profile keeps a ratio: a grade of 2.5 is stored as
            // 0.025, and -3 as -0.03, the steepest descent let through.
            const float percent = r.Required(c, "grade", at);
            if (std::fabs(percent) > kMaxGradePercent) r.Fail(at + ".grade", "must be at most 3 % either way");
            change.grade = percent / 100.0f;
            // Strictly increasing, so two changes at the same place are refused as well. The curve
            // check below compares only neighbours and would miss clashes in an unsorted list.
            if (!changes.empty() && change.from <= changes.back().from) r.Fail(at + ".from", "must lie beyond the change before it");
            changes.push_back(change);
        }
    }
    // The list is moved into the profile and must not be used after this; the checks below read it
    // back through profile.Changes().
    HeightProfile profile(std::move(changes), radius);
    // Each vertical curve lies on the line and clear of the next.
    for (size_t i = 0; i < profile.Changes().size(); ++i) {
        const std::string at = Reader::Index(where + ".grades", i);
        // A change of grade close to either end of the line can fail here even though its "from"
        // lies on the track, because the curve around it reaches further than the point itself.
        if (profile.CurveStart(i) < 0.0f || profile.CurveEnd(i) > length) r.Fail(at, "its vertical curve runs off the track");
        // Curves that just touch are allowed: one may end exactly where the next starts.
        if (i + 1 < profile.Changes().size() && profile.CurveEnd(i) > profile.CurveStart(i + 1)) {
            r.Fail(at, "its vertical curve runs into the next one's");
        }
    }
    return profile;
}

// Only "segments" is required inside "track". Without "start" the line begins at the defaults of
// LevelData, the origin with heading 0.
void ReadTrack(const Reader& r, const Json& root, LevelData& level) {
    const auto it = root.find("track");
    if (it == root.end()) r.Fail("track", "is missing");
    const Json& track = r.Object(*it, "track");
    r.CheckKeys(track, "track", {"start", "segments", "profile"});
    if (const auto s = track.find("start"); s != track.end()) {
        r.Object(*s, "track.start");
        r.CheckKeys(*s, "track.start", {"position", "heading"});
        level.startPosition = r.Vector(*s, "position", "track.start", engine::Vec3(0.0f), false);
        level.startHeading = r.Number(*s, "heading", "track.start", 0.0f);
    }
    const auto segs = track.find("segments");
    if (segs == track.end()) r.Fail("track.segments", "is missing");
    level.segments = r.Segments(*segs, "track.segments");
    // Must follow the segments: TrackLength() is worked out from them, and the profile is checked
    // against that length.
    if (const auto p = track.find("profile"); p != track.end()) level.profile = ReadProfile(r, *p, level.TrackLength());
}

// Reads one platform on the main line, for the end station and the stations passed on the way
// alike. Fields left out keep the defaults of StationData, which is why each call passes the
// member's present value as its fallback.
StationData ReadStation(const Reader& r, const Json& j, const std::string& where, float length) {
    r.Object(j, where);
    r.CheckKeys(j, where, {"at", "length", "side", "name", "stopBoard", "platform"});
    StationData s;
    s.at = r.Along(j, "at", where, length);
    s.length = r.Positive(j, "length", where, s.length);
    s.side = ReadSide(r, j, where, s.side);
    s.name = r.Text(j, "name", where, s.name);
    // Comes after "at" and "length", because it is handed the station read so far and the board is
    // measured from the platform's far end.
    s.stopBoard = ReadStopBoard(r, j, where, s);
    s.platform = r.Integer(j, "platform", where, 0, 0, 99);
    // "at" is the platform's centre, so half its length counts on each side: a platform of 120 m
    // at 1000 covers 940 to 1060, and on a line of 1050 m it is refused although its centre lies
    // on the track.
    if (s.at - 0.5f * s.length < 0.0f || s.at + 0.5f * s.length > length) {
        r.Fail(where, "the platform runs off the track");
    }
    return s;
}

// Reads where the train stands before the stations, because the end station is checked against the
// train's front.
void ReadPlaces(const Reader& r, const Json& root, LevelData& level) {
    const float length = level.TrackLength();
    if (const auto t = root.find("train"); t != root.end()) {
        r.Object(*t, "train");
        r.CheckKeys(*t, "train", {"front"});
        level.trainFront = r.Number(*t, "front", "train", level.trainFront);
        if (level.trainFront < 0.0f || level.trainFront > length) r.Fail("train.front", "lies off the track");
    }
    const auto end = root.find("endStation");
    if (end == root.end()) r.Fail("endStation", "is missing");
    level.endStation = ReadStation(r, *end, "endStation", length);
    // The platform's near end has to lie beyond the front, not just its centre. With the default
    // front at 40 m and a platform of 120 m, "at" must be more than 100.
    if (level.endStation.at - 0.5f * level.endStation.length <= level.trainFront) {
        r.Fail("endStation", "must lie ahead of the train's start");
    }
    if (const auto s = root.find("stations"); s != root.end()) {
        r.List(*s, "stations", kMaxStations);
        for (size_t i = 0; i < s->size(); ++i) {
            level.stations.push_back(ReadStation(r, (*s)[i], Reader::Index("stations", i), length));
        }
    }
}

/// Heading in degrees (0 … 360) of the line `distance` metres along it.
float HeadingAt(const LevelData& level, float distance) {
    float heading = level.startHeading;
    float at = 0.0f;
    for (const TrackSegment& s : level.segments) {
        const float length = s.Length();
        // Turns in proportion to the distance covered within the curve. For a curve of 30 degrees
        // and 200 m that begins at 100 m, asking at 150 m gives 50 / 200 = 0.25 of it, so 7.5
        // degrees. The clamp adds the full angle for curves already passed, and a distance beyond
        // the end yields the line's final heading.
        if (s.curve) heading += s.degrees * std::clamp((distance - at) / length, 0.0f, 1.0f);
        at += length;
        if (at >= distance) break;
    }
    // fmod keeps the sign of its input, so a line that has turned left can still be negative here:
    // -450 becomes -90, and the next line makes that 270.
    heading = std::fmod(heading, 360.0f);
    return heading < 0.0f ? heading + 360.0f : heading;
}

void ReadTriggers(const Reader& r, const Json& root, LevelData& level) {
    const auto it = root.find("triggers");
    if (it == root.end()) return;
    r.List(*it, "triggers", kMaxTriggers);
    const float length = level.TrackLength();
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = Reader::Index("triggers", i);
        const Json& j = r.Object((*it)[i], where);
        r.CheckKeys(j, where, {"name", "tag", "at", "length", "width", "height"});
        TriggerData t;
        t.name = r.Text(j, "name", where, "");
        // An empty name counts as missing, since the fallback for an absent field is the empty
        // string too.
        if (t.name.empty()) r.Fail(where + ".name", "is missing");
        t.tag = r.Text(j, "tag", where, t.tag);
        t.at = r.Along(j, "at", where, length);
        t.length = r.Positive(j, "length", where, t.length);
        t.width = r.Positive(j, "width", where, t.width);
        t.height = r.Positive(j, "height", where, t.height);
        level.triggers.push_back(t);
    }
}

void ReadObstacles(const Reader& r, const Json& root, LevelData& level) {
    const auto it = root.find("obstacles");
    if (it == root.end()) return;
    r.List(*it, "obstacles");
    const float length = level.TrackLength();
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = Reader::Index("obstacles", i);
        const Json& j = r.Object((*it)[i], where);
        r.CheckKeys(j, where, {"type", "at", "offset", "size"});
        ObstacleData o;
        o.type = r.Text(j, "type", where, o.type);
        if (o.type != "bufferStop" && o.type != "block") {
            r.Fail(where + ".type", "must be \"bufferStop\" or \"block\", not " + Reader::Quote(o.type));
        }
        o.at = r.Along(j, "at", where, length);
        o.offset = r.Number(j, "offset", where, o.offset);
        // The default size depends on the type, so "type" has to be read first: a buffer stop gets
        // its own measures, while a block keeps the 2 m cube of ObstacleData.
        o.size = r.Vector(j, "size", where, o.type == "bufferStop" ? engine::Vec3(2.6f, 1.4f, 1.0f) : o.size, true);
        level.obstacles.push_back(o);
    }
}

// Reads what governs the run itself: the clock, the passengers, the speed limits and the camera
// effect. Sections left out keep LevelData's defaults, and cameraEffect then stays unset.
void ReadDriving(const Reader& r, const Json& root, LevelData& level) {
    level.levelTime = r.Integer(root, "levelTime", "", level.levelTime, 1, 36000);
    level.parTime = r.Integer(root, "parTime", "", level.parTime, 0, 36000);
    if (const auto p = root.find("passengers"); p != root.end()) {
        r.Object(*p, "passengers");
        r.CheckKeys(*p, "passengers", {"count"});
        level.passengers = r.Integer(*p, "count", "passengers", level.passengers, 0, 40);
    }
    if (const auto s = root.find("speedLimits"); s != root.end()) {
        r.List(*s, "speedLimits", kMaxSpeedLimits);
        for (size_t i = 0; i < s->size(); ++i) {
            const std::string where = Reader::Index("speedLimits", i);
            const Json& j = r.Object((*s)[i], where);
            r.CheckKeys(j, where, {"from", "to", "speed", "hard"});
            SpeedLimitData l;
            l.from = r.Required(j, "from", where);
            l.to = r.Required(j, "to", where);
            if (l.to <= l.from) r.Fail(where + ".to", "must lie beyond \"from\"");
            l.speed = r.Integer(j, "speed", where, 0, 5, 200);
            // Zero lies below the lowest speed accepted, 5, so it can only be the fallback of an
            // absent field. Raising the fallback above would make "speed" optional without notice.
            if (l.speed == 0) r.Fail(where + ".speed", "is missing");
            l.hard = r.Flag(j, "hard", where, false);
            level.speedLimits.push_back(l);
        }
    }
    if (const auto c = root.find("cameraEffect"); c != root.end()) {
        r.Object(*c, "cameraEffect");
        r.CheckKeys(*c, "cameraEffect", {"at", "side", "offset", "height"});
        CameraEffectData e;
        e.at = r.Along(*c, "at", "cameraEffect", level.TrackLength());
        e.side = ReadSide(r, *c, "cameraEffect", e.side);
        e.offset = r.Positive(*c, "offset", "cameraEffect", e.offset);
        e.height = r.Positive(*c, "height", "cameraEffect", e.height);
        level.cameraEffect = e;
    }
}

/// The ground of each theme where the level names none.
engine::Vec4 ThemeGround(LookData::Theme theme) {
    switch (theme) {
        case LookData::Theme::Coast: return {0.55f, 0.70f, 0.38f, 1.0f};
        case LookData::Theme::Desert: return {0.78f, 0.60f, 0.40f, 1.0f};
        case LookData::Theme::Snow: return {0.90f, 0.93f, 0.97f, 1.0f};
        case LookData::Theme::City: return {0.52f, 0.58f, 0.44f, 1.0f};
        // Shares the return below the switch, which repeats LevelData's default ground. With no
        // default case, a compiler can warn when a new theme is added and not handled here.
        case LookData::Theme::Countryside: break;
    }
    return {0.42f, 0.66f, 0.31f, 1.0f};
}

// Reads the theme and time of day, then the structures on the line. An absent "look" leaves
// countryside by day.
void ReadLook(const Reader& r, const Json& root, LevelData& level) {
    if (const auto it = root.find("look"); it != root.end()) {
        const Json& j = r.Object(*it, "look");
        r.CheckKeys(j, "look", {"theme", "time"});
        const std::string theme = r.Text(j, "theme", "look", "countryside");
        const std::pair<const char*, LookData::Theme> themes[] = {
            {"countryside", LookData::Theme::Countryside}, {"coast", LookData::Theme::Coast},
            {"desert", LookData::Theme::Desert}, {"snow", LookData::Theme::Snow}, {"city", LookData::Theme::City}};
        bool known = false;
        for (const auto& [name, value] : themes) {
            if (theme == name) level.look.theme = value, known = true;
        }
        if (!known) {
            r.Fail("look.theme", "must be \"countryside\", \"coast\", \"desert\", \"snow\" or \"city\", not " + Reader::Quote(theme));
        }
        const std::string time = r.Text(j, "time", "look", "day");
        if (time == "day") {
            level.look.time = LookData::Time::Day;
        } else if (time == "dusk") {
            level.look.time = LookData::Time::Dusk;
        } else if (time == "night") {
            level.look.time = LookData::Time::Night;
        } else {
            r.Fail("look.time", "must be \"day\", \"dusk\" or \"night\", not " + Reader::Quote(time));
        }
    }
    // Set even when "look" is absent, and ahead of the early return for levels without structures.
    // ReadScenery runs later and uses this colour as its fallback, so a "ground" in the file wins
    // over the theme's.
    level.groundColour = ThemeGround(level.look.theme);
    const auto it = root.find("structures");
    if (it == root.end()) return;
    r.List(*it, "structures", kMaxStructures);
    const float length = level.TrackLength();
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = Reader::Index("structures", i);
        const Json& j = r.Object((*it)[i], where);
        r.CheckKeys(j, where, {"type", "from", "to"});
        StructureData d;
        const std::string type = r.Text(j, "type", where, "");
        if (type == "bridge") {
            d.type = StructureData::Type::Bridge;
        } else if (type == "viaduct") {
            d.type = StructureData::Type::Viaduct;
        } else if (type == "tunnel") {
            d.type = StructureData::Type::Tunnel;
        } else {
            // A missing "type" ends up here too, as the empty string: a structure has no default
            // kind.
            r.Fail(where + ".type", "must be \"bridge\", \"viaduct\" or \"tunnel\", not " + Reader::Quote(type));
        }
        d.from = r.Along(j, "from", where, length);
        d.to = r.Along(j, "to", where, length);
        // Also makes sure that "to" lies beyond "from", which the overlap test below takes for
        // granted. A structure from 100 to 120 is refused, one from 100 to 130 passes.
        if (d.to < d.from + kMinStructure) {
            r.Fail(where + ".to", "must lie at least " + std::to_string(static_cast<int>(kMinStructure)) + " m beyond \"from\"");
        }
        for (size_t k = 0; k < level.structures.size(); ++k) {
            const StructureData& o = level.structures[k];
            // Structures may meet end to end: 100 to 200 and 200 to 300 do not overlap, because
            // 200 < 200 is false. 150 to 250 would overlap both.
            if (d.from < o.to && o.from < d.to) r.Fail(where, "overlaps " + Reader::Index("structures", k));
            // Two valleys are refused however far apart they lie; LevelData::Valley() hands out a
            // single structure. Tunnels do not count towards this.
            if (d.Spans() && o.Spans()) r.Fail(where, "a level has one bridge or viaduct (" + Reader::Index("structures", k) + " is one)");
        }
        level.structures.push_back(d);
    }
}

void ReadScenery(const Reader& r, const Json& root, LevelData& level) {
    const auto it = root.find("scenery");
    if (it == root.end()) return;
    const Json& s = r.Object(*it, "scenery");
    r.CheckKeys(s, "scenery", {"seed", "ground", "trees", "buildings", "roads"});
    // The range starts at 0 and ends at 2 to the power of 30, so the cast to unsigned cannot
    // change the value.
    level.seed = static_cast<unsigned>(r.Integer(s, "seed", "scenery", 1, 0, 1 << 30));
    level.groundColour = r.Colour(s, "ground", "scenery", level.groundColour);
    if (const auto t = s.find("trees"); t != s.end()) {
        r.Object(*t, "scenery.trees");
        r.CheckKeys(*t, "scenery.trees", {"count", "near", "far"});
        level.treeCount = r.Integer(*t, "count", "scenery.trees", level.treeCount, 0, 5000);
        level.treeNear = r.Positive(*t, "near", "scenery.trees", level.treeNear);
        level.treeFar = r.Positive(*t, "far", "scenery.trees", level.treeFar);
        // Compares the values after defaults are filled in: a file that sets only "near" to 200
        // fails, because "far" is still 150.
        if (level.treeFar <= level.treeNear) r.Fail("scenery.trees.far", "must be greater than \"near\"");
    }
    if (const auto b = s.find("buildings"); b != s.end()) {
        r.List(*b, "scenery.buildings");
        for (size_t i = 0; i < b->size(); ++i) {
            const std::string where = Reader::Index("scenery.buildings", i);
            const Json& j = r.Object((*b)[i], where);
            r.CheckKeys(j, where, {"at", "side", "offset", "size", "colour", "roof"});
            BuildingData d;
            d.at = r.Along(j, "at", where, level.TrackLength());
            d.side = ReadSide(r, j, where, d.side);
            d.offset = r.Positive(j, "offset", where, d.offset);
            d.size = r.Vector(j, "size", where, d.size, true);
            d.colour = r.Colour(j, "colour", where, d.colour);
            d.roof = r.Colour(j, "roof", where, d.roof);
            level.buildings.push_back(d);
        }
    }
    if (const auto roads = s.find("roads"); roads != s.end()) {
        r.List(*roads, "scenery.roads", kMaxRoads);
        for (size_t i = 0; i < roads->size(); ++i) {
            const std::string where = Reader::Index("scenery.roads", i);
            const Json& j = r.Object((*roads)[i], where);
            r.CheckKeys(j, where, {"at", "angle", "length", "width"});
            RoadData d;
            d.at = r.Along(j, "at", where, level.TrackLength());
            d.angle = r.Number(j, "angle", where, d.angle);
            // Keeps roads from running nearly along the line. Either sign will do, but the angle
            // is not wrapped first: -90 passes, while 270 is refused although it points the same
            // way.
            if (std::fabs(d.angle) < 20.0f || std::fabs(d.angle) > 160.0f) {
                r.Fail(where + ".angle", "must cross the line at 20 to 160 degrees");
            }
            d.length = r.Positive(j, "length", where, d.length);
            if (d.length > kMaxRoadLength) r.Fail(Reader::Join(where, "length"), "must be at most 2000 m");
            d.width = r.Positive(j, "width", where, d.width);
            if (d.width > kMaxRoadWidth) r.Fail(Reader::Join(where, "width"), "must be at most 40 m");
            level.roads.push_back(d);
        }
    }
}

/// Where the line must be level: under the train at the start (or it rolls away),
/// the end station (where the stop is judged), and every junction's switch zone
/// and reach (its branch lies level at the junction's height).
void CheckLevelPlaces(const Reader& r, const LevelData& level) {
    // Runs after the traffic sections are read, since it needs the junctions and whether the end
    // station lies on a branch. A flat profile meets every rule at once.
    const HeightProfile& p = level.profile;
    if (p.Flat()) return;
    if (!p.LevelBetween(0.0f, level.trainFront)) r.Fail("track.profile", "the line must be level under the train at the start");
    const StationData& end = level.endStation;
    // With the end station on a branch, its "at" is no place on the main line, so this check is
    // skipped; the junction's own check below covers the height at which the branch leaves.
    if (level.traffic.EndStationJunction() == nullptr && !p.LevelBetween(end.at - 0.5f * end.length, end.FarEnd())) {
        r.Fail("track.profile", "the line must be level along the end station");
    }
    for (size_t i = 0; i < level.traffic.junctions.size(); ++i) {
        const JunctionData& j = level.traffic.junctions[i];
        // Starts one chord before the junction, because the branch is laid from the start of the
        // chord that holds "at" and not from "at" itself. For a junction at 420 the line must be
        // level from a chord before 420 up to 580.
        if (!p.LevelBetween(j.at - TrackPath::kChordLength, j.at + JunctionData::kReach)) {
            r.Fail(Reader::Index("junctions", i), "lies on a grade: the line must be level from it for " +
                                                     std::to_string(static_cast<int>(JunctionData::kReach)) + " m");
        }
    }
}

/// Where each loop runs back onto the main line (JunctionData::rejoinsAt): its
/// branch must end on the main line and along it, where the main line has run
/// straight for a junction's reach (its trailing points lie there), clear of the
/// other junctions, on a level line.
void PlaceLoops(const Reader& r, LevelData& level) {
    // Needs the junctions and the profile in place. The main line is laid out once and serves
    // every loop; branches that end in a buffer stop or at the end station are passed over.
    const TrackPath main = level.MainLine();
    const float reach = JunctionData::kReach;
    for (size_t i = 0; i < level.traffic.junctions.size(); ++i) {
        JunctionData& j = level.traffic.junctions[i];
        if (j.leadsTo != JunctionData::LeadsTo::MainLine) continue;
        const std::string where = Reader::Index("junctions", i);
        if (!level.profile.Flat()) r.Fail(Reader::Join(where, "leadsTo"), "a loop needs a level line (the profile climbs)");
        const TrackChord& leaves = main.Chords()[main.ChordAt(j.at)];
        // Lays the branch on its own from the pose where it leaves, just to learn where its last
        // segment ends and which way it faces there.
        const TrackPose end = TrackPath::Laid(TrackPose{leaves.start, leaves.heading}, j.segments).End();
        const float off = main.DistanceTo(end.position);
        if (off > kLoopOff) {
            r.Fail(Reader::Join(where, "segments"), "a loop must end on the main line (it ends " +
                                                        std::to_string(off) + " m off it)");
        }
        j.rejoinsAt = main.Project(end.position);
        // remainder brings the difference into -180 to 180 degrees, so headings of 359.9 and 0
        // count as 0.1 apart and not as 359.9.
        const float turn = std::remainder(end.heading - main.PoseAt(j.rejoinsAt).heading, 2.0f * engine::kPi);
        if (std::fabs(turn) > kLoopTurn * engine::kDegToRad) {
            r.Fail(Reader::Join(where, "segments"), "a loop must end along the main line (it meets it at " +
                                                        std::to_string(turn / engine::kDegToRad) + " degrees)");
        }
        const float from = j.rejoinsAt - reach;
        // The loop needs one reach for the junction it leaves by and another for the straight
        // where it returns. For a loop that leaves at 400, from must be at least 560, so it may
        // rejoin at 720 at the earliest. One more chord of main line has to follow the rejoining
        // point.
        if (from < j.at + reach || j.rejoinsAt + TrackPath::kChordLength > main.Length()) {
            r.Fail(Reader::Join(where, "segments"), "a loop must run back onto the main line at least " +
                                                        std::to_string(static_cast<int>(2.0f * reach)) +
                                                        " m after it leaves and before the line ends");
        }
        // Walks the main line's chords over the reach before the rejoining point, leaving out the
        // chord that holds that point.
        for (size_t c = main.ChordAt(from); c < main.ChordAt(j.rejoinsAt); ++c) {
            if (std::fabs(std::remainder(main.Chords()[c].heading - end.heading, 2.0f * engine::kPi)) > 1e-4f) {
                r.Fail(Reader::Join(where, "segments"), "the main line must run straight for " +
                                                            std::to_string(static_cast<int>(reach)) +
                                                            " m before the loop runs back onto it");
            }
        }
        for (const JunctionData& other : level.traffic.junctions) {
            // Compares the stretch each other junction takes up with the one around the rejoining
            // point. For a loop rejoining at 720, a junction at 850 clashes because 850 is less
            // than 880, while one at 900 is clear.
            if (&other != &j && other.at + reach > from - TrackPath::kChordLength && other.at < j.rejoinsAt + reach) {
                r.Fail(Reader::Join(where, "segments"), "the loop runs back onto the main line where junction " +
                                                            Reader::Quote(other.name) + " lies");
            }
        }
    }
}

}  // namespace

// The level is built in a local and handed over only after every check has passed, so a result
// with an error has no level. Warnings are kept outside it and remain in the result either way.
LevelParseResult ParseLevelData(const std::string& text, const std::string& source) {
    LevelParseResult result;
    // The last argument turns exceptions off for malformed text: the parser returns a discarded
    // value instead, which the next line tests.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.error = source + ": not valid JSON";
        return result;
    }
    Reader r(result.warnings, source);
    try {
        r.Object(root, "the level");
        r.CheckKeys(root, "", {"name", "levelTime", "parTime", "track", "train", "endStation", "stations", "triggers",
                               "obstacles", "passengers", "speedLimits", "cameraEffect", "scenery", "look", "structures",
                               // the traffic sections
                               "junctions", "traffic", "signals", "alarmCars", "roadVehicles", "hints"});
        LevelData level;
        level.name = r.Text(root, "name", "", "");
        ReadTrack(r, root, level);
        ReadPlaces(r, root, level);
        ReadTriggers(r, root, level);
        ReadObstacles(r, root, level);
        ReadDriving(r, root, level);
        ReadLook(r, root, level);
        ReadScenery(r, root, level);
        // Comes after the track, whose length it is given, and before the two checks below, which
        // go through the junctions it fills in.
        ReadTrafficSections(result.warnings, source, root, level.TrackLength(), level.traffic);
        CheckLevelPlaces(r, level);
        PlaceLoops(r, level);
        // The train counts as stopped when its speed along the world's z axis is low
        // (and its wheels are slow): on a platform running another way only the wheels tell.
        const float heading = HeadingAt(level, level.endStation.at);
        // Takes the shorter way round to heading 0: 357 gives 3 and passes, 90 gives 90 and warns.
        // It is a warning only, as the level can still be played.
        if (std::min(heading, 360.0f - heading) > 5.0f) {
            result.warnings.push_back(source + ": the end station's line runs at " +
                                      std::to_string(static_cast<int>(heading + 0.5f)) +
                                      " degrees; lay it along +z (heading 0) so that stopping is judged on the body's speed too");
        }
        result.level = std::move(level);
    } catch (const LevelDataError& e) {
        // The reader's own failures, whose text already names the field; only the source is put in
        // front.
        result.error = source + ": " + e.what();
    } catch (const nlohmann::json::exception& e) {
        result.error = source + ": " + e.what();
    }
    return result;
}

}  // namespace game
