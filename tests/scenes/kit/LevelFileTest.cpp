// Reading level files: the shipped levels, defaults, and malformed data that
// must come back as an error naming the file, the field and the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scenes/kit/LevelFile.h"
#include "support/TestAssets.h"

namespace {

using game::LevelData;
using game::ParseLevelData;

// A file that cannot be opened yields an empty string and no error, so callers have to notice it:
// one checks for empty text, the other relies on the parse to fail.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(test_support::GameAssetsFolder() + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A small valid level with `extra` spliced into its top-level object.
std::string Level(const std::string& extra = "") {
    // The line is 300 m, an arc of about 70 m and 200 m, roughly 570 m in all, and the platform
    // covers 450 to 550. It stands after a bend of 20 degrees, so this level always carries one
    // warning about its direction; tests that count warnings must allow for it.
    return R"({"track": {"segments": [{"straight": 300}, {"curve": {"radius": 200, "degrees": 20}}, {"straight": 200}]},
              "train": {"front": 30}, "endStation": {"at": 500, "length": 100})" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(LevelFile, Level1FileDescribesADrivableLevel) {
    const std::string text = ReadAsset("levels/Level1.json");
    // Checked on its own so that a missing asset is reported as such and not as malformed JSON.
    ASSERT_FALSE(text.empty()) << "assets/levels/Level1.json not found";
    const auto result = ParseLevelData(text, "levels/Level1.json");
    ASSERT_TRUE(result.level) << result.error;
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const LevelData& level = *result.level;
    EXPECT_EQ(level.levelTime, 150);
    // The station lies ahead of the train, and a buffer stop beyond the platform ends the line.
    const float platformEnd = level.endStation.at + 0.5f * level.endStation.length;
    // A station's position is the middle of its platform, so half the length is taken off to find
    // the near end, which must lie more than 500 m ahead of the train's front.
    EXPECT_GT(level.endStation.at - 0.5f * level.endStation.length, level.trainFront + 500.0f);
    bool buffer = false;
    // A buffer stop before or alongside the platform does not count; it must stand past the far
    // end computed above.
    for (const auto& o : level.obstacles) buffer = buffer || (o.type == "bufferStop" && o.at > platformEnd);
    EXPECT_TRUE(buffer);
    // The names are compared exactly. The loop looks for at least one trigger of each name and
    // does not mind extra ones.
    for (const char* name : {"OverspeedTrigger", "CamEffectTrigger", "CamEffectTriggerOFF"}) {
        bool found = false;
        for (const auto& t : level.triggers) found = found || t.name == name;
        EXPECT_TRUE(found) << name;
    }
    // The track data and the laid-out centre line agree on the length.
    EXPECT_NEAR(level.MainLine().Length(), level.TrackLength(), 1.0f);
}

// Every shipped level reads without a warning, keeps its end station ahead of the
// train and its line closed by a buffer stop, and the eleven together give the
// player the variety they are built for.
TEST(LevelFile, ShippedLevelsAreCompleteAndVaried) {
    // A set, so a theme used by several levels counts once towards the variety asked for at the
    // end.
    std::set<game::LookData::Theme> themes;
    int afterDark = 0, cameraEffects = 0, crossingLevels = 0, tunnels = 0, valleys = 0;
    // Holds the longest line met so far, not simply the last one, because it is updated with a
    // maximum below.
    float previousLength = 0.0f;
    for (int n = 1; n <= 11; ++n) {
        const std::string name = "levels/Level" + std::to_string(n) + ".json";
        const auto result = ParseLevelData(ReadAsset(name), name);
        // Fatal, because the level is dereferenced below; the first level that cannot be read ends
        // the whole test.
        ASSERT_TRUE(result.level) << result.error;
        EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
        const LevelData& level = *result.level;
        EXPECT_EQ(level.name, "Level" + std::to_string(n));
        const game::JunctionData* branch = level.traffic.EndStationJunction();
        // Where the end station lies on a junction's branch, the main line's buffer stop is not
        // asked for; otherwise one has to stand past the platform's far end.
        bool buffer = branch != nullptr;
        for (const auto& o : level.obstacles) {
            buffer = buffer || (o.type == "bufferStop" && o.at > level.endStation.at + 0.5f * level.endStation.length);
        }
        EXPECT_TRUE(buffer) << name << ": nothing ends the line past the end station";
        // Levels 1 and 2 are held to the checks above alone. They count neither towards the
        // lengths nor towards the totals after the loop.
        if (n < 3) continue;
        // From level 3 on: longer lines than level 3, junctions on every route, a crossing train.
        EXPECT_GE(level.TrackLength(), previousLength * 0.95f) << name;
        // Taken after the comparison above, so a level is measured against those before it and not
        // against itself. Level 3 passes against 0; after a longest line of 3000 m, the next level
        // needs at least 2850 m.
        previousLength = std::max(previousLength, level.TrackLength());
        EXPECT_GE(level.traffic.junctions.size(), 2u) << name;
        themes.insert(level.look.theme);
        afterDark += level.look.Lamps() ? 1 : 0;
        cameraEffects += level.cameraEffect ? 1 : 0;
        crossingLevels += level.traffic.traffic.empty() ? 0 : 1;
        // The conditional picks which counter to raise, so a structure that spans counts as a
        // valley and any other as a tunnel.
        for (const auto& s : level.structures) (s.Spans() ? valleys : tunnels) += 1;
        bool camOn = false, camOff = false;
        for (const auto& t : level.triggers) {
            camOn = camOn || t.name == "CamEffectTrigger";
            camOff = camOff || t.name == "CamEffectTriggerOFF";
        }
        // Equality works in both directions: a level with a camera effect needs both its on and
        // its off trigger, and a level without one must have neither.
        EXPECT_EQ(camOn, level.cameraEffect.has_value()) << name;
        EXPECT_EQ(camOff, level.cameraEffect.has_value()) << name;
    }
    // These totals cover the nine levels from 3 to 11. They are lower bounds, so a level may
    // change its look as long as the whole set stays varied.
    EXPECT_GE(themes.size(), 4u);
    EXPECT_GE(afterDark, 2);
    EXPECT_GE(cameraEffects, 3);
    EXPECT_GE(crossingLevels, 3);
    EXPECT_GE(tunnels, 1);
    EXPECT_GE(valleys, 1);
}

TEST(LevelFile, OmittedFieldsTakeTheirDefaults) {
    // The small level names no time, no platform side, no triggers and no camera effect, so the
    // values below can come from nowhere but the defaults.
    const auto result = ParseLevelData(Level(), "mini.json");
    ASSERT_TRUE(result.level) << result.error;
    EXPECT_EQ(result.level->levelTime, 150);
    EXPECT_EQ(result.level->endStation.side, game::TrackSide::Left);
    EXPECT_TRUE(result.level->triggers.empty());
    EXPECT_FALSE(result.level->cameraEffect.has_value());
}

TEST(LevelFile, TriggersKeepTheirNamesTagsAndPlaces) {
    // The first trigger gives its tag and length and the second leaves both out, so one parse
    // shows a given tag and the default one side by side.
    const auto result = ParseLevelData(
        Level(R"("triggers": [{"name": "AIStart1", "tag": "AI_Start", "at": 120, "length": 4},
                              {"name": "BrakeTrigger", "at": 400}])"),
        "mini.json");
    ASSERT_TRUE(result.level) << result.error;
    ASSERT_EQ(result.level->triggers.size(), 2u);
    EXPECT_EQ(result.level->triggers[0].tag, "AI_Start");
    EXPECT_FLOAT_EQ(result.level->triggers[0].length, 4.0f);
    EXPECT_EQ(result.level->triggers[1].tag, "Untagged");
    EXPECT_FLOAT_EQ(result.level->triggers[1].at, 400.0f);
}

// The texts here are short literals, so plain pointers are enough; nothing is assembled at run
// time.
struct BadCase {
    const char* text;
    const char* fragment;  ///< expected in the error
};

// Must stay in the same namespace as BadCase for GoogleTest to find it. It prints the expected
// fragment, which tells the cases apart better than their JSON would.
void PrintTo(const BadCase& c, std::ostream* out) { *out << "error with '" << c.fragment << "'"; }

class BadLevelData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLevelData, IsReportedWithFileFieldAndReason) {
    const auto result = ParseLevelData(GetParam().text, "levels/Bad.json");
    EXPECT_FALSE(result.level.has_value());
    // Passes only if the error begins with the file name, as a backward search from position 0 can
    // match nowhere else.
    EXPECT_EQ(result.error.rfind("levels/Bad.json: ", 0), 0u) << result.error;
    // Looks for the fragment anywhere in the message, so the cases fix the field and the key words
    // but leave the rest of the wording free.
    EXPECT_NE(result.error.find(GetParam().fragment), std::string::npos) << result.error;
}

// The distances are chosen to break one rule at a time. A platform of 100 m centred at 280 ends at
// 330 on a 300 m line; one of 60 m centred at 150 ends at 180, behind a train whose front is at
// 200; a stop board 70 m from the end misses a 60 m platform. The colours "#-1-1-1", "#+1+2+3" and
// "# f f f" have the right seven characters, so a length check alone would pass them, and number
// parsing that takes signs or leading spaces would as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelData,
    ::testing::Values(
        BadCase{"{\"track\": ", "not valid JSON"},
        BadCase{"[1, 2]", "must be an object"},
        BadCase{R"({"endStation": {"at": 10}})", "track: is missing"},
        BadCase{R"({"track": {"segments": []}, "endStation": {"at": 10}})", "at least one"},
        BadCase{R"({"track": {"segments": [{"straight": -5}]}, "endStation": {"at": 1}})",
                "track.segments[0].straight: must be greater than 0"},
        BadCase{R"({"track": {"segments": [{"curve": {"radius": 100}}]}, "endStation": {"at": 1}})",
                "track.segments[0].curve.degrees: is missing"},
        BadCase{R"({"track": {"segments": [{"bend": 3}]}, "endStation": {"at": 1}})", "track.segments[0]: must be"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}})", "endStation: is missing"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 900}})",
                "endStation.at: lies off the main line"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 280, "length": 100}})",
                "runs off the track"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "train": {"front": 200},
                    "endStation": {"at": 150, "length": 60}})",
                "ahead of the train"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150, "length": 60, "stopBoard": 70}})",
                "endStation.stopBoard: must lie on the platform"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150, "side": "up"}})",
                "endStation.side: must be \"left\" or \"right\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "triggers": [{"at": 20}]})",
                "triggers[0].name: is missing"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "obstacles": [{"type": "cow", "at": 20}]})",
                "obstacles[0].type"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150}, "levelTime": 0})",
                "levelTime: must be from 1"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "scenery": {"buildings": [{"at": 10, "colour": "red"}]}})",
                "scenery.buildings[0].colour: must be a colour text \"#rrggbb\", not \"red\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "scenery": {"buildings": [{"at": 10, "colour": "#-1-1-1"}]}})",
                "scenery.buildings[0].colour: must be a colour text \"#rrggbb\", not \"#-1-1-1\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "scenery": {"buildings": [{"at": 10, "colour": "#+1+2+3"}]}})",
                "scenery.buildings[0].colour: must be a colour text \"#rrggbb\", not \"#+1+2+3\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "scenery": {"buildings": [{"at": 10, "colour": "# f f f"}]}})",
                "scenery.buildings[0].colour: must be a colour text \"#rrggbb\", not \"# f f f\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "scenery": {"buildings": [{"at": 10, "colour": "#12345g"}]}})",
                "scenery.buildings[0].colour: must be a colour text \"#rrggbb\", not \"#12345g\""},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "stations": [{"at": 290, "length": 60}]})",
                "stations[0]: the platform runs off the track"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150}, "look": {"theme": "moon"}})",
                "look.theme: must be"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150}, "look": {"time": "noon"}})",
                "look.time: must be"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "structures": [{"type": "tower", "from": 10, "to": 90}]})",
                "structures[0].type"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "structures": [{"type": "tunnel", "from": 200, "to": 400}]})",
                "structures[0].to: lies off the main line"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "structures": [{"type": "tunnel", "from": 100, "to": 110}]})",
                "structures[0].to: must lie at least 30 m beyond"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "structures": [{"type": "tunnel", "from": 10, "to": 90}, {"type": "bridge", "from": 80, "to": 200}]})",
                "structures[1]: overlaps structures[0]"},
        BadCase{R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150},
                    "structures": [{"type": "viaduct", "from": 10, "to": 90}, {"type": "bridge", "from": 180, "to": 260}]})",
                "structures[1]: a level has one bridge or viaduct"},
        // Grades: at most 3 %, in order, each vertical curve on the line and clear of the next.
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 300, "grade": 3.5}]}},
                    "endStation": {"at": 800}})",
                "track.profile.grades[0].grade: must be at most 3 %"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 300, "grade": 2},
                    {"from": 300, "grade": 0}]}}, "endStation": {"at": 800}})",
                "track.profile.grades[1].from: must lie beyond the change before it"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 300, "grade": 3},
                    {"from": 340, "grade": -3}]}}, "endStation": {"at": 800}})",
                "track.profile.grades[0]: its vertical curve runs into the next one's"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 10, "grade": 3}]}},
                    "endStation": {"at": 800}})",
                "track.profile.grades[0]: its vertical curve runs off the track"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"curveRadius": 100}}, "endStation": {"at": 800}})",
                "track.profile.curveRadius: must be 500 to 20000 m"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 300}]}},
                    "endStation": {"at": 800}})",
                "track.profile.grades[0].grade: is missing"},
        // Where a train must stand level: its start, an end station, a junction and its reach.
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 50, "grade": 1}]}},
                    "train": {"front": 50}, "endStation": {"at": 800}})",
                "track.profile: the line must be level under the train at the start"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 400, "grade": 1}]}},
                    "endStation": {"at": 800}})",
                "track.profile: the line must be level along the end station"},
        BadCase{R"({"track": {"segments": [{"straight": 900}], "profile": {"grades": [{"from": 300, "grade": 1},
                    {"from": 500, "grade": 0}]}}, "endStation": {"at": 800},
                    "junctions": [{"name": "J", "at": 380, "side": "left", "segments": [{"curve": {"radius": 300, "degrees": -9}}]}]})",
                "junctions[0]: lies on a grade"}));

TEST(LevelFile, AHeightProfileIsReadAsGradesAndRaisesTheMainLine) {
    // The line climbs from 300 m, falls from 700 m and lies level again from 1100 m, so both the
    // train's start and the platform from 1350 to 1450 m stand on level track, as the reader
    // demands.
    const auto result = ParseLevelData(
        R"({"track": {"segments": [{"straight": 1500}],
                      "profile": {"curveRadius": 1000, "grades": [{"from": 300, "grade": 2.5}, {"from": 700, "grade": -1},
                                                                  {"from": 1100, "grade": 0}]}},
            "train": {"front": 40}, "endStation": {"at": 1400, "length": 100}})",
        "hill.json");
    ASSERT_TRUE(result.level) << result.error;
    const game::HeightProfile& p = result.level->profile;
    ASSERT_EQ(p.Changes().size(), 3u);
    // The file gives grades in percent while the profile keeps them as fractions, so 2.5 becomes
    // 0.025.
    EXPECT_FLOAT_EQ(p.Changes()[0].grade, 0.025f);
    EXPECT_FLOAT_EQ(p.Changes()[1].from, 700.0f);
    EXPECT_FLOAT_EQ(p.CurveRadius(), 1000.0f);
    const game::TrackPath line = result.level->MainLine();
    EXPECT_TRUE(line.Graded());
    // The laid line must carry the same heights as the profile it was built from.
    EXPECT_NEAR(line.HeightAt(700.0f), p.Height(700.0f), 1e-3f);
    // 400 m at 2.5 % climb 10 m; the vertical curve at the summit rounds off about 0.15 m of that,
    // so 9 m is a sure lower bound.
    EXPECT_GT(line.HeightAt(700.0f), 9.0f);
    // Without a profile the line lies level.
    const auto flat = ParseLevelData(Level(), "flat.json");
    // Fatal, because the level is dereferenced in the next lines.
    ASSERT_TRUE(flat.level);
    EXPECT_TRUE(flat.level->profile.Flat());
    EXPECT_FALSE(flat.level->MainLine().Graded());
}

// A station of several platforms: each numbered one is named with its number.
TEST(LevelFile, APlatformsNumberIsReadAndNamedWithTheStation) {
    // The end station has a number and the halt has none, so one parse covers the label in both
    // forms. A missing number reads as 0, which leaves the platform out of the label.
    const auto result = ParseLevelData(
        R"({"track": {"segments": [{"straight": 900}]}, "endStation": {"at": 700, "length": 100, "name": "Central", "platform": 2},
            "stations": [{"at": 300, "length": 80, "name": "Halt"}]})",
        "platforms.json");
    ASSERT_TRUE(result.level) << result.error;
    EXPECT_EQ(result.level->endStation.platform, 2);
    EXPECT_EQ(result.level->endStation.Label(), "Central, platform 2");
    EXPECT_EQ(result.level->stations[0].platform, 0);
    EXPECT_EQ(result.level->stations[0].Label(), "Halt");
    const auto bad = ParseLevelData(
        R"({"track": {"segments": [{"straight": 900}]}, "endStation": {"at": 700, "platform": 100}})", "levels/Bad.json");
    // Platform 100 is out of range and must be refused with its field named, not cut down to fit.
    EXPECT_FALSE(bad.level);
    EXPECT_NE(bad.error.find("endStation.platform"), std::string::npos) << bad.error;
}

TEST(LevelFile, ASpeedLimitIsReadAsOneThatMustBeKeptOnlyWhenMarkedSo) {
    // The first limit is marked hard and the second says nothing, which must read as not hard.
    const auto result = ParseLevelData(
        Level(R"("speedLimits": [{"from": 300, "to": 360, "speed": 60, "hard": true}, {"from": 400, "to": 450, "speed": 80}])"),
        "limits.json");
    ASSERT_TRUE(result.level) << result.error;
    ASSERT_EQ(result.level->speedLimits.size(), 2u);
    EXPECT_TRUE(result.level->speedLimits[0].hard);
    EXPECT_FALSE(result.level->speedLimits[1].hard);
    // The flag has to be a JSON boolean: the text "yes" is refused and not taken as true.
    const auto bad = ParseLevelData(Level(R"("speedLimits": [{"from": 300, "to": 360, "speed": 60, "hard": "yes"}])"),
                                    "levels/Bad.json");
    EXPECT_FALSE(bad.level);
    EXPECT_NE(bad.error.find("speedLimits[0].hard"), std::string::npos) << bad.error;
}

/// A 2 km straight with a loop of `segments` leaving to the left at 400 m, the track's `profile` spliced in.
std::string LoopLevel(const std::string& segments, const std::string& profile = "") {
    // The profile goes in right after the segments array, so a non-empty one must bring its own
    // leading comma. The main line is 2000 m long and the platform covers 1650 to 1750, well past
    // the loops built here.
    return R"({"track": {"segments": [{"straight": 2000}])" + profile + R"(}, "endStation": {"at": 1700, "length": 100},
               "junctions": [{"name": "Works", "at": 400, "side": "left", "leadsTo": "mainLine", "segments": [)" +
           segments + "]}]}";
}

TEST(LevelFile, ALoopIsReadWithWhereItRunsBackOntoTheMainLineAndOneThatMissesItIsRefused) {
    // Out 13.7 m to the left and back: 4 × 300 sin 6° + 2 × 100 cos 6° + 200 m.
    const std::string round = R"({"curve": {"radius": 300, "degrees": -6}}, {"straight": 100},
        {"curve": {"radius": 300, "degrees": 6}}, {"straight": 200}, {"curve": {"radius": 300, "degrees": 6}},
        {"straight": 100}, {"curve": {"radius": 300, "degrees": -6}})";
    const auto result = ParseLevelData(LoopLevel(round), "loop.json");
    ASSERT_TRUE(result.level) << result.error;
    const game::JunctionData& loop = result.level->traffic.junctions.at(0);
    // The JSON's "mainLine" must arrive as the enum value, which marks this junction as a loop.
    EXPECT_EQ(loop.leadsTo, game::JunctionData::LeadsTo::MainLine);
    // The file does not say whether the loop is taken, so this is the default for it.
    EXPECT_TRUE(loop.take);
    // The distance is measured along the main line, not along the loop. The four arcs advance
    // about 125.4 m, the two slanted straights 198.9 m and the middle one 200 m, so the loop that
    // leaves at 400 m comes back at about 924.3 m.
    EXPECT_NEAR(loop.rejoinsAt, 400.0f + 4.0f * 300.0f * std::sin(6.0f * 3.14159265f / 180.0f) +
                                    200.0f * std::cos(6.0f * 3.14159265f / 180.0f) + 200.0f,
                0.05f);
    // Kept local because only this test uses it. The text is an owned string, as LoopLevel
    // assembles it at run time.
    struct Bad {
        const char* name;
        std::string text;
        const char* says;
    };
    // The first loop ends about 12 m to the left, still heading away. The second has a net turn of
    // 6 degrees, so it does not end in the line's direction. The third does return in line, but
    // after just 63 m (4 × 300 sin 3°), short of the 320 m required. The last reuses the good
    // shape and is refused for the grade alone, although that begins at 1100 m, past the place
    // where the loop rejoins.
    const Bad bad[] = {
        {"ends beside the line", LoopLevel(R"({"curve": {"radius": 300, "degrees": -6}}, {"straight": 100})"),
         "a loop must end on the main line"},
        {"crosses it", LoopLevel(R"({"curve": {"radius": 300, "degrees": -6}}, {"straight": 100}, {"curve": {"radius": 300, "degrees": 12}}, {"straight": 100})"),
         "a loop must end"},
        {"comes back too soon", LoopLevel(R"({"curve": {"radius": 300, "degrees": -3}}, {"curve": {"radius": 300, "degrees": 6}}, {"curve": {"radius": 300, "degrees": -3}})"),
         "at least 320 m after it leaves"},
        {"on a climbing line", LoopLevel(round, R"(, "profile": {"grades": [{"from": 1100, "grade": 2}, {"from": 1300, "grade": 0}]})"),
         "a loop needs a level line"},
    };
    // The checks do not stop the loop, and the case name goes into the message, so one run reports
    // every shape that is wrongly handled.
    for (const Bad& b : bad) {
        const auto parsed = ParseLevelData(b.text, "levels/Bad.json");
        EXPECT_FALSE(parsed.level) << b.name;
        EXPECT_NE(parsed.error.find(b.says), std::string::npos) << b.name << ": " << parsed.error;
    }
}

TEST(LevelFile, LookAndStructuresAreRead) {
    // The tunnel and the viaduct lie 70 m apart, and there is just one bridge or viaduct, so
    // neither the overlap rule nor the limit on valleys stands in the way.
    const auto result = ParseLevelData(
        Level(R"("look": {"theme": "snow", "time": "night"},
                 "structures": [{"type": "tunnel", "from": 100, "to": 250}, {"type": "viaduct", "from": 320, "to": 400}])"),
        "look.json");
    ASSERT_TRUE(result.level) << result.error;
    // Refers into the optional inside result, so it is valid for as long as result lives.
    const LevelData& level = *result.level;
    EXPECT_EQ(level.look.theme, game::LookData::Theme::Snow);
    EXPECT_TRUE(level.look.Lamps());
    ASSERT_EQ(level.structures.size(), 2u);
    EXPECT_EQ(level.structures[0].type, game::StructureData::Type::Tunnel);
    // Checked before it is dereferenced, since a level without a bridge or viaduct returns null
    // here. The tunnel comes first in the list, so this also shows that Valley passes it over.
    ASSERT_NE(level.Valley(), nullptr);
    EXPECT_EQ(level.Valley()->type, game::StructureData::Type::Viaduct);
    EXPECT_FLOAT_EQ(level.Valley()->from, 320.0f);
    // Snow lies white where the level names no ground of its own; a named one wins.
    EXPECT_GT(level.groundColour.b, 0.9f);
    // Snow is asked for again together with a ground colour of its own, to show which of the two
    // wins.
    const auto named = ParseLevelData(Level(R"("look": {"theme": "snow"}, "scenery": {"ground": "#102030"})"), "g.json");
    ASSERT_TRUE(named.level) << named.error;
    // Hex 10 is 16, and channels run from 0 to 1, so red must be 16/255, about 0.063. Snow's white
    // would be far from it.
    EXPECT_NEAR(named.level->groundColour.r, 16.0f / 255.0f, 1e-3f);
    // The default: countryside by day, no lamps.
    const auto plain = ParseLevelData(Level(), "plain.json");
    // The same small level without a look, so theme, lamps and valley all fall back to their
    // defaults.
    ASSERT_TRUE(plain.level);
    EXPECT_EQ(plain.level->look.theme, game::LookData::Theme::Countryside);
    EXPECT_FALSE(plain.level->look.Lamps());
    EXPECT_EQ(plain.level->Valley(), nullptr);
}

TEST(LevelFile, TheStopBoardStandsShortOfThePlatformsFarEnd) {
    // The end station names its stop board; the other station does not and is just 10 m long,
    // which shows how the default adapts to a short platform.
    const auto result = ParseLevelData(
        R"({"track": {"segments": [{"straight": 300}]}, "endStation": {"at": 150, "length": 60, "stopBoard": 8},
            "stations": [{"at": 60, "length": 10}]})",
        "mini.json");
    ASSERT_TRUE(result.level) << result.error;
    // The platform is centred at 150 and 60 m long, so its far end is at 180; a board 8 m short of
    // that stands at 172.
    EXPECT_FLOAT_EQ(result.level->endStation.StopMark(), 172.0f);
    // Short platforms keep their board on the platform: half-way along it unless told.
    EXPECT_FLOAT_EQ(result.level->stations[0].StopMark(), 60.0f);
}

TEST(LevelFile, AnEndStationNotAlongZIsWarnedAbout) {
    // The mini level turns 20 degrees before its station at 500 m.
    const auto result = ParseLevelData(Level(), "mini.json");
    // A platform at an angle is unusual but allowed: the level is still delivered, and the remark
    // comes as a warning.
    ASSERT_TRUE(result.level) << result.error;
    // The count is exact, so the small level must raise no other warning than this one.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("runs at 20 degrees"), std::string::npos) << result.warnings[0];
    // The line starts at a heading of 90 degrees and a curve of -90 brings it back to 0 before the
    // station. The curve ends at about 257 m and the station is at 300, so what counts is the
    // direction at the platform, not at the start.
    const auto straight = ParseLevelData(
        R"({"track": {"start": {"heading": 90}, "segments": [{"straight": 100}, {"curve": {"radius": 100, "degrees": -90}},
            {"straight": 300}]}, "endStation": {"at": 300}})",
        "turned.json");
    ASSERT_TRUE(straight.level) << straight.error;
    EXPECT_TRUE(straight.warnings.empty());
}

TEST(LevelFile, UnknownKeysAreWarnedAboutAndIgnored) {
    // One misspelt key sits at the top level and the other two objects deep, so the second warning
    // has to spell out the whole path.
    const auto result = ParseLevelData(Level(R"("wether": "sunny", "scenery": {"trees": {"count": 3, "hieght": 2}})"),
                                       "mini.json");
    ASSERT_TRUE(result.level) << result.error;
    // At least two and not exactly two, because the small level adds its own warning about the
    // angle of its station.
    ASSERT_GE(result.warnings.size(), 2u);
    // The checks go by position, so the warnings about unknown keys must come first, in this
    // order, ahead of the one about the station.
    EXPECT_NE(result.warnings[0].find("'wether'"), std::string::npos);
    EXPECT_NE(result.warnings[1].find("'scenery.trees.hieght'"), std::string::npos);
    // An ignored key must not cost its neighbours: the tree count beside the misspelt one is still
    // read.
    EXPECT_EQ(result.level->treeCount, 3);
}

}  // namespace
