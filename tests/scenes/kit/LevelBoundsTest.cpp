// The level reader's bounds: numbers no level needs (huge distances, radii,
// positions, counts) are refused naming the field, so that any level it takes
// builds quickly and in bounded memory; messages quote at most 80 characters of
// what they refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "scenes/kit/LevelFile.h"
#include "level/TrackPath.h"
#include "support/LargestLevel.h"

namespace {

using game::ParseLevelData;

/// A small valid level with `extra` spliced into its top-level object.
std::string Level(const std::string& track, const std::string& extra = "") {
    // The track is 300 m long and the platform, centred at 250 with a length of 100, covers 200 to
    // 300, so it just fits. A non-empty extra gets its comma here and must not bring one.
    return R"({"track": {)" + track + R"(}, "train": {"front": 30}, "endStation": {"at": 250, "length": 100})" +
           (extra.empty() ? "" : ", " + extra) + "}";
}
// The members of the track object without its braces, so that a case can put a start in front of
// them.
const std::string kTrack = R"("segments": [{"straight": 300}])";

// Puts commas between the items and none after the last, as JSON demands: "a" three times gives
// "a,a,a", and zero times gives an empty list.
std::string Repeated(const std::string& item, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) list += (i ? "," : "") + item;
    return list;
}

// The text is an owned string because many cases are assembled at run time, some of them megabytes
// long; the name and the field stay plain literals.
struct Hostile {
    const char* name;
    std::string text;
    const char* field;  ///< the error names it
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Hostile. It prints
// the case name in place of a dump of the struct's bytes.
void PrintTo(const Hostile& c, std::ostream* out) { *out << c.name; }

class HostileLevel : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileLevel, IsRefusedNamingTheFieldWithAShortMessage) {
    const auto result = ParseLevelData(GetParam().text, "levels/Hostile.json");
    EXPECT_FALSE(result.level.has_value()) << "accepted";
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The failure messages are cut to 300 characters, since an error that did quote its
    // input could run to megabytes.
    EXPECT_EQ(result.error.rfind("levels/Hostile.json: ", 0), 0u) << result.error.substr(0, 300);
    EXPECT_NE(result.error.find(GetParam().field), std::string::npos) << result.error.substr(0, 300);
    // The bound leaves room for the file name, the field and the reason around a quotation of at
    // most 80 characters.
    EXPECT_LT(result.error.size(), 260u) << "quotes too much: " << result.error.substr(0, 300);
}

// Many counts sit one above the limit: 501 segments, 51 hints, 13 alarm cars, 9 trains. Others
// pass a limit by their sum: 13 straights of 2500 m lay 32500 m, and four branches of 9000 m lay
// over 36000 m. The huge arc is about 283 km long, so its error names the segments as a whole and
// not the radius. A case with a reason after the field also pins the wording of the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLevel,
    ::testing::Values(
        Hostile{"StraightOf1e9Metres", Level(R"("segments": [{"straight": 1e9}])"), "track.segments[0].straight"},
        Hostile{"RadiusOf1e30", Level(R"("segments": [{"straight": 300}, {"curve": {"radius": 1e30, "degrees": 20}}])"),
                "track.segments[1].curve.radius"},
        Hostile{"HugeArc", Level(R"("segments": [{"straight": 300}, {"curve": {"radius": 90000, "degrees": 180}}])"),
                "track.segments"},
        Hostile{"RadiusOfAMetre", Level(R"("segments": [{"straight": 300}, {"curve": {"radius": 1, "degrees": 90}}])"),
                "track.segments[1].curve.radius: must be at least 10 m"},
        Hostile{"NumberBeyondAFloat", Level(R"("segments": [{"straight": 300}, {"curve": {"radius": 100, "degrees": 1e39}}])"),
                "track.segments[1].curve.degrees"},
        Hostile{"StartAt1e30", Level(R"("start": {"position": [1e30, 0, 0]}, )" + kTrack), "track.start.position[0]"},
        Hostile{"StartFarAway", Level(R"("start": {"position": [0, 0, 20000]}, )" + kTrack), "track.start.position"},
        Hostile{"HeadingOf1e38", Level(R"("start": {"heading": 1e38}, )" + kTrack), "track.start.heading"},
        Hostile{"MoreThan30KmOfTrack", Level(R"("segments": [)" + Repeated(R"({"straight": 2500})", 13) + "]"),
                "track.segments: lay more than 30000 m"},
        Hostile{"TooManySegments", Level(R"("segments": [)" + Repeated(R"({"straight": 1})", 501) + "]"),
                "track.segments: holds more than 500"},
        Hostile{"BuildingOfAMillionMetres", Level(kTrack, R"("scenery": {"buildings": [{"at": 10, "size": [1e6, 5, 5]}]})"),
                "scenery.buildings[0].size"},
        Hostile{"TooManyTriggers",
                Level(kTrack, R"("triggers": [)" + Repeated(R"({"name": "CamTrigger", "at": 10})", 201) + "]"), "triggers"},
        Hostile{"TooManyTrees", Level(kTrack, R"("scenery": {"trees": {"count": 50000}})"), "scenery.trees.count"},
        Hostile{"TooManyHints",
                Level(kTrack, R"("hints": {"triggers": [)" + Repeated(R"({"name": "CamTrigger", "at": 10})", 51) + "]}"),
                "hints.triggers: holds more than 50"},
        Hostile{"FiftyThousandWaypoints",
                Level(kTrack, R"("traffic": [{"start": {"at": 10}, "points": [)" + Repeated("[1, 0, 2]", 50000) + "]}]"),
                "traffic[0].points: holds more than 200"},
        Hostile{"AThousandRoadVehicles", Level(kTrack, R"("roadVehicles": [)" + Repeated(R"({"at": 10})", 1000) + "]"),
                "roadVehicles: holds more than 12"},
        Hostile{"AHundredAndOneSpeedLimits",
                Level(kTrack, R"("speedLimits": [)" + Repeated(R"({"from": 10, "to": 20, "speed": 50})", 101) + "]"),
                "speedLimits: holds more than 100"},
        Hostile{"ThirteenAlarmCars", Level(kTrack, R"("alarmCars": [)" + Repeated(R"({"at": 10})", 13) + "]"),
                "alarmCars: holds more than 12"},
        Hostile{"TooManyTrains",
                Level(kTrack, R"("traffic": [)" + Repeated(R"({"start": {"at": 10}, "points": [[0,0,0],[1,0,0]]})", 9) + "]"),
                "traffic: holds more than 8"},
        Hostile{"ANameOfAMegabyte", Level(kTrack, R"("stations": [{"at": 100, "name": ")" + std::string(1'000'000, 'n') + R"("}])"),
                "stations[0].name: is longer than 64 characters"},
        Hostile{"ARoadOf100Km", Level(kTrack, R"("scenery": {"roads": [{"at": 100, "length": 100000}]})"),
                "scenery.roads[0].length: must be at most 2000 m"},
        Hostile{"BranchesLongerThanTheLimit",
                Level(kTrack, R"("junctions": [)" +
                                  Repeated(R"({"at": 50, "side": "right", "segments": [{"curve": {"radius": 300, "degrees": 10}}, {"straight": 9000}]})", 4) +
                                  "]"),
                "junctions: branches lay more than 30000 m"},
        Hostile{"TrainAt1e5MetresASecond",
                Level(kTrack, R"("traffic": [{"start": {"at": 10}, "speed": 99999, "points": [[0,0,0],[1,0,0]]}])"),
                "traffic[0].speed: must be at most 100 m/s"},
        Hostile{"CarAt1e5MetresASecond", Level(kTrack, R"("roadVehicles": [{"at": 10, "speed": 99999}])"),
                "roadVehicles[0].speed: must be at most 100 m/s"},
        Hostile{"WaypointFarAway", Level(kTrack, R"("traffic": [{"start": {"at": 10}, "points": [[0,0,0],[1e7,0,0]]}])"),
                "traffic[0].points[1]"},
        Hostile{"TenMegabyteSide", Level(kTrack, R"("stations": [{"at": 100, "side": ")" + std::string(10'000'000, 'x') + R"("}])"),
                "stations[0].side"},
        Hostile{"LongColourText",
                Level(kTrack, R"("scenery": {"ground": ")" + std::string(100'000, '#') + R"("})"), "scenery.ground"}));

// The counterpart to the refusals above: it guards against limits that are too tight. Checking
// length, trees, trains and waypoints shows that the generated level really is large, so a
// shrunken one could not pass unnoticed. Its 8 trains and 200 waypoints are the very counts above
// which the cases above are refused.
TEST(LevelBounds, TheLargestLevelWithinEveryLimitIsTaken) {
    const auto result = ParseLevelData(test_support::LargestLevelJson(), "Largest.json");
    ASSERT_TRUE(result.level) << result.error;
    EXPECT_GT(result.level->TrackLength(), 29000.0f);
    EXPECT_EQ(result.level->treeCount, 5000);
    EXPECT_EQ(result.level->traffic.traffic.size(), 8u);
    EXPECT_EQ(result.level->traffic.traffic[0].points.size(), 200u);
}

// A key the reader does not know brings a warning and not an error, so the level is still taken;
// the warning must shorten its quotation all the same.
TEST(LevelBounds, AnUnknownKeyOfAMegabyteIsQuotedShort) {
    const auto result = ParseLevelData(Level(kTrack, "\"" + std::string(1'000'000, 'k') + "\": 1"), "W.json");
    ASSERT_TRUE(result.level) << result.error.substr(0, 200);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_LT(result.warnings[0].size(), 140u);
    // Exactly 80 characters of the key are followed by the dots; the total length is bounded
    // separately above.
    EXPECT_NE(result.warnings[0].find(std::string(80, 'k') + "..."), std::string::npos);
}

TEST(TrackPathWithin, AgreesWithTheDistanceEverywhere) {
    // A straight of 120 m, a quarter circle of 60 m radius and a straight of 80 m, about 294 m in
    // all, so the points meet straights, an arc and both open ends.
    game::TrackPath line = game::TrackPath::Laid(game::TrackPose{}, {game::TrackSegment{false, 120.0f},
                                                                    game::TrackSegment{true, 0.0f, 60.0f, 90.0f},
                                                                    game::TrackSegment{false, 80.0f}});
    // The fixed seed repeats the same points from run to run, so a failure can be reproduced.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-400.0f, 400.0f);
    for (int i = 0; i < 4000; ++i) {
        // The points fall from -400 to 400 in x and from -300 to 500 in z, which spreads them both
        // near the line and well clear of it.
        const engine::Vec3 p(u(rng), 0.0f, u(rng) + 100.0f);
        for (const float radius : {0.5f, 6.0f, 40.0f, 300.0f}) {
            // The comparison is strict: a point exactly at the radius counts as outside, and
            // IsWithin must agree with that for small and large radii alike.
            EXPECT_EQ(line.IsWithin(p, radius), line.DistanceTo(p) < radius) << p.x << "," << p.z << " r " << radius;
        }
    }
    // A point far outside the sampled square. The empty line below must answer false as well, even
    // though it has no nearest point to measure from.
    EXPECT_FALSE(line.IsWithin(engine::Vec3(1e6f, 0.0f, 1e6f), 10.0f));
    EXPECT_FALSE(game::TrackPath().IsWithin(engine::Vec3(0.0f), 10.0f)) << "an empty line is near nothing";
}

}  // namespace
