/*
 * Checks how the traffic sections of a level file become level data, and how bad input is
 * reported. Each test passes a JSON fragment and a source name through ParseTrafficSections, which
 * completes the fragment with LevelWith before parsing, so the parser always works on level text
 * and not on a lone section. Accepted input is checked field by field, defaults included. Rejected
 * input must leave the level empty and give an error that starts with the source name and contains
 * the faulty field's path. Unknown keys lie in between: the level still loads, with a warning for
 * each.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TrafficLevelText.h"
#include "scenes/kit/LevelFile.h"

namespace {

using namespace game;
using traffic_test::LevelWith;

/// The traffic sections read as part of a whole level.
LevelParseResult ParseTrafficSections(const std::string& sections, const std::string& source) {
    // LevelWith drops the fragment's opening brace and relies on its closing one to end the level
    // object. It adds a 900 m straight track unless the fragment contains "track". The source name
    // serves only as the prefix expected in errors and warnings.
    return ParseLevelData(LevelWith(sections), source);
}

// Brings its own 900 m track, so LevelWith adds none. Some parts depend on each other: the
// signal's enabler names the Freight train, the junctions at 300 m and 600 m keep more than the
// required 160 m apart, and curve degrees are positive to the right and negative to the left. Yard
// leaves out "turn" and "leadsTo", and Freight its radius, so that the defaults show.
const char* kGood = R"({
  "name": "Any", "track": {"segments": [{"straight": 900}]},
  "junctions": [
    {"name": "Yard", "at": 300, "side": "right", "segments": [{"curve": {"radius": 250, "degrees": 10}}, {"straight": 80}]},
    {"name": "Lake", "at": 600, "side": "left", "turn": "left", "leadsTo": "endStation",
     "segments": [{"curve": {"radius": 300, "degrees": -9}}, {"straight": 260}],
     "station": {"along": 160, "length": 120, "side": "right", "name": "Lake End"}}
  ],
  "traffic": [
    {"name": "Freight", "speed": 9, "coaches": 2, "colour": "#ff0000", "start": {"at": 420},
     "crossing": {"at": 500, "angle": 80, "before": 50, "after": 70}},
    {"name": "Shunter", "start": {"at": 100, "width": 10}, "points": [[0, 0, 0], [10, 0, 0], [10, 0, 20]]}
  ],
  "signals": [{"name": "S1", "at": 480, "side": "left", "enabler": {"train": "Freight", "along": 65}}],
  "alarmCars": [{"at": 500, "side": "right", "lamps": 3, "delay": 0.5}],
  "roadVehicles": [{"at": 200, "length": 90, "speed": 7, "side": "right"}],
  "hints": {"panel": false, "triggers": [{"name": "BrakeTrigger", "at": 700}, {"name": "TurnTrigger", "at": 560, "length": 4}]}
})";

TEST(TrafficData, ReadsEverySection) {
    const LevelParseResult r = ParseTrafficSections(kGood, "Any.json");
    // Must stop the test here, because the next lines read through r.level; the parser's error is
    // printed as the reason.
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    const TrafficData& d = r.level->traffic;
    ASSERT_EQ(d.junctions.size(), 2u);
    const JunctionData& yard = d.junctions[0];
    EXPECT_TRUE(yard.right);
    EXPECT_EQ(yard.turn, turnmode::RIGHT);  // the side's turn when none is given
    // Yard gives no "leadsTo", so this is the default.
    EXPECT_EQ(yard.leadsTo, JunctionData::LeadsTo::BufferStop);
    EXPECT_EQ(yard.WantedTurn(), 0);  // a dead end is not to be taken
    ASSERT_EQ(yard.segments.size(), 2u);
    EXPECT_TRUE(yard.segments[0].curve);
    EXPECT_FLOAT_EQ(yard.segments[1].length, 80.0f);
    const JunctionData& lake = d.junctions[1];
    // The wanted turn is signed: -1 is left and 0 means leave the branch alone. Lake is wanted
    // because it leads to the end station.
    EXPECT_EQ(lake.WantedTurn(), -1);
    // Compares addresses: the returned pointer must refer to the element inside d.junctions, not
    // to a copy.
    EXPECT_EQ(d.EndStationJunction(), &lake);
    // The JSON key is "along", a distance on the branch, but it is stored in the same field as a
    // main line station's "at".
    EXPECT_FLOAT_EQ(lake.station.at, 160.0f);
    EXPECT_EQ(lake.station.side, TrackSide::Right);
    EXPECT_EQ(lake.station.name, "Lake End");

    ASSERT_EQ(d.traffic.size(), 2u);
    EXPECT_FLOAT_EQ(d.traffic[0].speed, 9.0f);
    // Not given in the JSON, so 1 is the default radius.
    EXPECT_FLOAT_EQ(d.traffic[0].radius, 1.0f);
    EXPECT_EQ(d.traffic[0].coaches, 2);
    // The hex pair ff is 255, which is scaled to 1.0.
    EXPECT_FLOAT_EQ(d.traffic[0].colour.r, 1.0f);
    ASSERT_TRUE(d.traffic[0].crossing);
    EXPECT_FLOAT_EQ(d.traffic[0].crossing->angle, 80.0f);
    EXPECT_FLOAT_EQ(d.traffic[0].startAt, 420.0f);
    EXPECT_FLOAT_EQ(d.traffic[1].startWidth, 10.0f);
    EXPECT_EQ(d.traffic[1].points.size(), 3u);

    ASSERT_EQ(d.signals.size(), 1u);
    EXPECT_FALSE(d.signals[0].right);
    EXPECT_EQ(d.signals[0].enabler.train, "Freight");
    // "along" is optional; falling back to -1 makes a lost value fail the comparison instead of
    // reading an empty optional.
    EXPECT_FLOAT_EQ(d.signals[0].enabler.along.value_or(-1.0f), 65.0f);
    ASSERT_EQ(d.alarmCars.size(), 1u);
    EXPECT_EQ(d.alarmCars[0].lamps, 3);
    EXPECT_FLOAT_EQ(d.alarmCars[0].delay, 0.5f);
    ASSERT_EQ(d.roadVehicles.size(), 1u);
    EXPECT_TRUE(d.roadVehicles[0].right);
    // The layer is on because a "hints" section exists, even though that section turns the panel
    // off.
    EXPECT_TRUE(d.hintLayer);
    EXPECT_FALSE(d.hintPanel);
    ASSERT_EQ(d.hintTriggers.size(), 2u);
    EXPECT_EQ(d.hintTriggers[1].name, "TurnTrigger");
    EXPECT_FLOAT_EQ(d.hintTriggers[1].length, 4.0f);
}

// An empty "junctions" array must count the same as no traffic. The fragment's own 100 m track
// still reaches the end station that LevelWith puts at 60 m.
TEST(TrafficData, LevelWithoutTrafficHasNone) {
    const LevelParseResult r = ParseTrafficSections(R"({"track": {"segments": [{"straight": 100}]}, "junctions": []})", "L.json");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_TRUE(r.level->traffic.junctions.empty());
    EXPECT_FALSE(r.level->traffic.hintLayer);
    EXPECT_EQ(r.level->traffic.EndStationJunction(), nullptr);
}

// The fragment needs only the faulty section, since LevelWith supplies the rest.
struct BadCase {
    const char* json;
    const char* field;  ///< the error must name it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadCase's namespace;
// without it a failing case would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << "error at " << c.field; }

class TrafficDataErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(TrafficDataErrors, NameSourceAndField) {
    const LevelParseResult r = ParseTrafficSections(GetParam().json, "Bad.json");
    EXPECT_FALSE(r.level);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    EXPECT_EQ(r.error.rfind("Bad.json: ", 0), 0u) << r.error;
    // A substring match, so a case may give just the field's path or the path with its reason.
    EXPECT_NE(r.error.find(GetParam().field), std::string::npos) << r.error;
}

// Cases without a "track" run on the 900 m line. The one with a track of its own and an alarm car
// at 260 m has 100 m of straight plus a quarter circle of radius 100 m, about 157 m, hence the 257
// m limit in its message. In the overlap cases the junctions lie 120 m and 100 m apart, under the
// 160 m minimum, and the later entry in the list is blamed even when it comes first on the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrafficDataErrors,
    ::testing::Values(
        BadCase{R"({"junctions": [{"at": 10, "segments": [{"straight": 10}]}]})", "junctions[0].segments[0]: must be a curve to the left"},
        BadCase{R"({"junctions": [{"at": 10, "side": "right", "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[0].segments[0]: must be a curve to the right"},
        BadCase{R"({"junctions": [{"segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})", "junctions[0].at"},
        BadCase{R"({"junctions": [{"at": 5, "side": "up", "segments": []}]})", "junctions[0].side"},
        BadCase{R"({"junctions": [{"at": 5, "leadsTo": "endStation", "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[0].station"},
        BadCase{R"({"junctions": [{"at": 5, "leadsTo": "endStation", "station": {"along": 500},
                   "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[0].station.along"},
        BadCase{R"({"junctions": [{"at": 5, "turn": "none", "take": true, "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[0].take"},
        BadCase{R"({"traffic": [{"start": {"at": 1}, "points": [[0, 0, 0]]}]})", "traffic[0].points"},
        BadCase{R"({"traffic": [{"start": {"at": 1}}]})", "traffic[0]"},
        BadCase{R"({"traffic": [{"start": {"at": 1}, "speed": -2, "points": [[0,0,0],[1,0,0]]}]})", "traffic[0].speed"},
        BadCase{R"({"traffic": [{"points": [[0,0,0],[1,0,0]]}]})", "traffic[0].start: is missing"},
        BadCase{R"({"traffic": [{"start": {"at": 1}, "crossing": {"at": 9, "angle": 5}}]})", "traffic[0].crossing.angle"},
        BadCase{R"({"traffic": [{"start": {"timed": true}, "points": [[0,0,0],[1,0,0]]}]})", "traffic[0].start.timed"},
        BadCase{R"({"traffic": [{"start": {"timed": true, "at": 4}, "crossing": {"at": 9}}]})", "traffic[0].start: has either \"at\" or \"timed\""},
        BadCase{R"({"signals": [{"at": 3, "enabler": {"train": "Nobody"}}]})", "signals[0].enabler.train"},
        BadCase{R"({"signals": [{"at": 3}]})", "signals[0].enabler"},
        BadCase{R"({"alarmCars": [{"at": 3, "offset": 1}]})", "alarmCars[0].offset"},
        BadCase{R"({"alarmCars": [{"at": 3, "lamps": 1.5}]})", "alarmCars[0].lamps"},
        BadCase{R"({"roadVehicles": [{"at": 3, "colour": "red"}]})", "roadVehicles[0].colour"},
        BadCase{R"({"hints": {"triggers": [{"name": "HornTrigger", "at": 3}]}})", "hints.triggers[0].name"},
        BadCase{R"({"hints": {"panel": 1}})", "hints.panel"},
        BadCase{R"({"junctions": {"at": 3}})", "junctions"},
        BadCase{R"({"track": {"segments": [{"straight": 100}, {"curve": {"radius": 100, "degrees": 90}}]},
                   "alarmCars": [{"at": 260}]})",
                "alarmCars[0].at: lies off the main line (0 to 257 m)"},
        BadCase{R"({"track": {"segments": [{"straight": 100}]}, "traffic": [{"start": {"at": 50},
                   "crossing": {"at": 120}}]})",
                "traffic[0].crossing.at"},
        BadCase{R"({"hints": {"triggers": [{"name": "CamTrigger", "at": -1}]}})", "hints.triggers[0].at"},
        // Branches are read as the main line is: the same checks and reasons.
        BadCase{R"({"junctions": [{"at": 5, "segments": [{"curve": {"radius": 90, "degrees": -200}}]}]})",
                "junctions[0].segments[0].curve.degrees: must be a turn of up to 180 degrees"},
        BadCase{R"({"junctions": [{"at": 5, "segments": [{"curve": {"radius": 90, "degrees": -5}}, {"straight": 0}]}]})",
                "junctions[0].segments[1].straight: must be greater than 0"},
        BadCase{R"({"junctions": [)", "not valid JSON"},
        // A junction whose switch would run off the end of the line.
        BadCase{R"({"junctions": [{"at": 800, "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[0].at: lies off the track"},
        // Two junctions whose switch zones overlap, in either order.
        BadCase{R"({"junctions": [{"at": 300, "segments": [{"curve": {"radius": 90, "degrees": -5}}]},
                                  {"at": 420, "side": "right", "segments": [{"curve": {"radius": 90, "degrees": 5}}]}]})",
                "junctions[1].at: overlaps junctions[0]"},
        BadCase{R"({"junctions": [{"at": 500, "segments": [{"curve": {"radius": 90, "degrees": -5}}]},
                                  {"at": 400, "segments": [{"curve": {"radius": 90, "degrees": -5}}]}]})",
                "junctions[1].at: overlaps junctions[0] (junctions lie at least 160 m apart)"}));

// Whether a key is known depends on its place: "colour" is read for a train but is unknown on a
// signal. The signal may also name train T although "traffic" comes after it in the text.
TEST(TrafficData, UnknownKeysAreWarningsNamingThePlace) {
    const LevelParseResult r = ParseTrafficSections(
        R"({"signals": [{"at": 3, "colour": "#ff0000", "enabler": {"train": "T", "height": 2}}],
            "traffic": [{"name": "T", "start": {"at": 1}, "points": [[0,0,0],[1,0,0]]}],
            "hints": {"sound": true}})",
        "W.json");
    ASSERT_TRUE(r.level) << r.error;
    // The exact count also proves that the valid keys raise no warning, and it guards the indexing
    // below.
    ASSERT_EQ(r.warnings.size(), 3u);
    // The order is fixed too: a signal's own key comes before those of its nested enabler, and
    // signals come before hints.
    EXPECT_EQ(r.warnings[0], "W.json: unknown key 'signals[0].colour' ignored");
    EXPECT_EQ(r.warnings[1], "W.json: unknown key 'signals[0].enabler.height' ignored");
    EXPECT_EQ(r.warnings[2], "W.json: unknown key 'hints.sound' ignored");
}

}  // namespace
