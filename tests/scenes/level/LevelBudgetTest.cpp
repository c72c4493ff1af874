// The level budget: what a level's data says it will build bounds what the
// builders really make (levels of every kind, each pushing a section of the
// file to its heavy end, built and counted), levels over the budget or with
// other trains' routes that meet are refused naming the section, and the level
// scene shows such a level's card instead of building it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/TrainController.h"
#include "platform/core/Log.h"
#include "platform/render/SceneFootprint.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelBudget.h"
#include "scenes/level/LevelSceneFixture.h"
#include "support/LargestLevel.h"
#include "support/TestAssets.h"

namespace level_test {

namespace {

// Levels are put together here as JSON text from small splicing helpers and handed to
// ReadLevelWithinBudget. An accepted one is built as a scene, and its counted footprint is held
// against EstimateLevelCost from both sides; a refused one must give the expected reason. The last
// case goes the whole way, from a registered resource through scene loading to the message on
// screen. Lists come from Repeated, which puts commas only between items, so zero times gives an
// empty list.
std::string Repeated(int times, const std::function<std::string(int)>& item) {
    std::string list;
    for (int i = 0; i < times; ++i) list += (i ? "," : "") + item(i);
    return list;
}
// The cast drops the fraction, so 12.9 becomes "12"; std::to_string on a double would write
// "12.000000" into the JSON. Callers therefore pass whole metres.
std::string N(double v) { return std::to_string(static_cast<long long>(v)); }

/// A straight level of `metres` with `extra` spliced into its top-level object.
std::string Straight(double metres, const std::string& extra = "") {
    // `extra` is one or more complete members without a leading comma or outer braces, as the
    // comma is added here and only when there is something to add. Straight(300) puts the end
    // station at 200 with length 100, so `metres` must be well above 100.
    return R"({"track": {"segments": [{"straight": )" + N(metres) + R"(}]}, "train": {"front": 30},
      "endStation": {"at": )" + N(metres - 100) + R"(, "length": 100})" + (extra.empty() ? "" : ", " + extra) + "}";
}

std::string ShippedLevel(int n) { return test_support::ReadAsset("levels/Level" + std::to_string(n) + ".json"); }

// `name` is a bare pointer and must outlive the case, which string literals do. It also becomes
// the test's suffix, so it has to be unique and made of letters and digits.
struct Built {
    const char* name;
    std::string json;
};
// googletest finds this by argument-dependent lookup and prints the short name for a failing case,
// where it would otherwise dump the struct's bytes.
void PrintTo(const Built& c, std::ostream* out) { *out << c.name; }

// Called while googletest registers the parameterised tests, before any fixture exists, so the
// level files are read outside a test body.
std::vector<Built> BuiltCases() {
    std::vector<Built> cases;
    static const char* kShipped[] = {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6",
                                     "Level7", "Level8", "Level9", "Level10", "Level11"};
    // Level numbers start at 1 and the name table at 0, hence n - 1.
    for (int n = 1; n <= 11; ++n) cases.push_back({kShipped[n - 1], ShippedLevel(n)});
    cases.push_back({"Largest", test_support::LargestLevelJson()});
    const std::pair<const char*, const char*> looks[] = {{"ShortNightInTheCountry", "countryside"}, {"ShortNightOnTheCoast", "coast"},
                                                         {"ShortNightInTheDesert", "desert"}, {"ShortNightInTheSnow", "snow"},
                                                         {"ShortNightInTheCity", "city"}};
    // At 300 m the parts that grow with the line's length stay small, so the fixed amounts weigh
    // heavily in both the estimate and the count.
    for (const auto& [name, theme] : looks) {
        cases.push_back({name, Straight(300, R"("look": {"theme": ")" + std::string(theme) +
                                                 R"(", "time": "night"}, "passengers": {"count": 0})")});
    }
    // Stations stand 1100 m apart and are 900 m long, which leaves 200 m between neighbours; the
    // last is at 10500 on a 12000 m line.
    cases.push_back({"CityAtDusk12Km", Straight(12000, R"("look": {"theme": "city", "time": "dusk"}, "scenery": {"seed": 9},
        "stations": [)" + Repeated(10, [](int i) { return R"({"at": )" + N(600 + i * 1100) + R"(, "length": 900})"; }) + "]")});
    cases.push_back({"ThreeHouses500mEachWay", Straight(3000, R"("scenery": {"buildings": [)" +
                                                              Repeated(3, [](int i) { return R"({"at": )" + N(500 + i * 800) + R"(, "offset": 400, "size": [500, 500, 500]})"; }) + "]}")});
    cases.push_back({"AHundredRoadsOf2Km", Straight(29000, R"("scenery": {"trees": {"count": 5000}, "roads": [)" +
                                                                Repeated(100, [](int i) { return R"({"at": )" + N(200 + i * 280) + R"(, "length": 2000, "width": 40})"; }) + "]}")});
    cases.push_back({"LongTunnelAndViaduct", Straight(20000, R"("look": {"time": "night"}, "structures": [{"type": "tunnel", "from": 500, "to": 9500},
        {"type": "viaduct", "from": 10000, "to": 16000}])")});
    cases.push_back({"LongBridge", Straight(12000, R"("structures": [{"type": "bridge", "from": 500, "to": 10500}])")});
    // Odd items are blocks and even ones buffer stops; the last stands at 100 + 499 * 55 = 27545,
    // still on the line.
    cases.push_back({"EveryPassengerAndObstacle", Straight(29000, R"("passengers": {"count": 40}, "obstacles": [)" +
                                                                     Repeated(500, [](int i) { return R"({"type": ")" + std::string(i % 2 ? "block" : "bufferStop") + R"(", "at": )" + N(100 + i * 55) + R"(, "offset": 40})"; }) + "]")});
    // Eight routes of 4000 + 2000 m add 48 km to the 29 km main line, 77 km in all and under the
    // 110 km of track a level may have. Crossings 3400 m apart keep the routes from meeting.
    cases.push_back({"EightTrainsOfEightCoaches", Straight(29000, R"("traffic": [)" + Repeated(8, [](int i) {
                                                                      return R"({"name": "T)" + N(i) + R"(", "coaches": 8, "start": {"at": )" + N(300 + i * 3400) + R"(}, "crossing": {"at": )" +
                                                                             N(700 + i * 3400) + R"(, "before": 4000, "after": 2000}})";
                                                                  }) + "]")});
    // A branch is about 52 m of curve (radius 300, 10 degrees) and 1300 m straight, which fits the
    // 1400 m between junctions. Only the last one, i == 19, leads to the end station and so
    // carries the extra members before its closing brace.
    cases.push_back({"JunctionsToTheEnd", Straight(29000, R"("look": {"time": "dusk"}, "junctions": [)" + Repeated(20, [](int i) {
                                                            return R"({"at": )" + N(500 + i * 1400) + R"(, "side": "left", "segments": [{"curve": {"radius": 300, "degrees": -10}}, {"straight": 1300}])" +
                                                                   std::string(i == 19 ? R"(, "leadsTo": "endStation", "station": {"along": 900, "length": 600}})" : "}");
                                                        }) + "]")});
    // Each limit covers 200 m and the next begins 80 m after it ends, so no two overlap; the last
    // ends at 28020.
    cases.push_back({"EverySpeedLimit", Straight(29000, R"("speedLimits": [)" + Repeated(100, [](int i) { return R"({"from": )" + N(100 + i * 280) + R"(, "to": )" + N(300 + i * 280) + R"(, "speed": 60})"; }) + "]")});
    cases.push_back({"CarsWithEightLampsAndHints", Straight(29000, R"("alarmCars": [)" + Repeated(12, [](int i) { return R"({"at": )" + N(300 + i * 2300) + R"(, "lamps": 8})"; }) +
                                                                      R"(], "roadVehicles": [)" + Repeated(12, [](int i) { return R"({"at": )" + N(320 + i * 2300) + "}"; }) +
                                                                      R"(], "hints": {"triggers": [)" + Repeated(50, [](int i) { return R"({"name": "CamTrigger", "at": )" + N(340 + i * 550) + "}"; }) + "]}")});
    return cases;
}

// The fixture is already a googletest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BudgetedLevel : public LevelSceneFixture, public ::testing::WithParamInterface<Built> {};

TEST_P(BudgetedLevel, BuildsNoMoreThanItsDataSays) {
    const game::LevelParseResult parsed = game::ReadLevelWithinBudget(GetParam().json, "Budget.json");
    ASSERT_TRUE(parsed.level) << parsed.error;
    const game::LevelData level = *parsed.level;
    const game::LevelCost cost = game::EstimateLevelCost(level);
    // The builder holds `level` by reference, so the scene may be loaded only while this test body
    // runs.
    engine_.Scenes().Register("Budget", [&level](engine::Scene& s) { game::BuildLevelScene(s, level); });
    ASSERT_TRUE(engine_.Scenes().LoadScene("Budget"));
    // Counted straight after loading, with no frame run in between, so the figures are those of
    // the builders alone.
    const engine::SceneFootprint built = engine::SceneFootprint::Of(*engine_.Scenes().ActiveScene());
    const char* stale = "a builder makes more than the level budget's figures say (scenes/level/LevelBudget.cpp)";
    EXPECT_LE(static_cast<double>(built.vertices), cost.vertices) << stale;
    EXPECT_LE(static_cast<double>(built.instances), cost.instances) << stale;
    EXPECT_LE(static_cast<double>(built.objects), cost.objects) << stale;
    // And not so far above it that the budget would refuse levels it could take.
    EXPECT_LE(cost.vertices, 1.5 * static_cast<double>(built.vertices) + 25'000);
    // The factor governs big levels and the constant small ones: 2,000 instances built allow an
    // estimate of up to 4,000, while 200 built allow 1,300.
    EXPECT_LE(cost.instances, 1.5 * static_cast<double>(built.instances) + 1'000);
    EXPECT_LE(cost.objects, 1.5 * static_cast<double>(built.objects) + 500);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BudgetedLevel, ::testing::ValuesIn(BuiltCases()),
                         [](const ::testing::TestParamInfo<Built>& info) { return std::string(info.param.name); });

// `reason` is a fragment looked up inside the error text, so rewording the reader's messages means
// changing it here too.
struct Refused {
    const char* name;
    std::string json;
    const char* reason;  ///< the refusal says so
};
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class OverBudget : public ::testing::TestWithParam<Refused> {};

TEST_P(OverBudget, IsRefusedNamingTheSection) {
    const game::LevelParseResult parsed = game::ReadLevelWithinBudget(GetParam().json, "levels/Hostile.json");
    EXPECT_FALSE(parsed.level.has_value());
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // the file's name.
    EXPECT_EQ(parsed.error.rfind("levels/Hostile.json: ", 0), 0u) << parsed.error;
    EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

// Each entry of `routes` is a "points" or "crossing" member for one train, named T0, T1 and so on
// in order. All share the same start, so whether they meet depends on the routes given. The result
// is a whole "traffic" member, ready to be `extra` for Straight.
std::string Trains(const std::vector<std::string>& routes) {
    std::string list;
    for (size_t i = 0; i < routes.size(); ++i) {
        list += (i ? "," : "") + std::string(R"({"name": "T)") + N(static_cast<double>(i)) + R"(", "start": {"at": 200}, )" + routes[i] + "}";
    }
    return R"("traffic": [)" + list + "]";
}

// TracksOverTheBudget has five routes of 18 km plus the 29 km main line, 119 km against 110. Its
// routes lie at least 2000 m apart, so they cannot be refused for meeting. In
// ATrainStandingOnAnothersRoute the listed points end at 500 and begin again at 520, a gap of 20
// m, yet the case must be refused as within 8 m: more than the bare points counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverBudget,
    ::testing::Values(
        Refused{"FiveHundredHousesOf500m",
                Straight(29000, R"("scenery": {"buildings": [)" + Repeated(500, [](int i) { return R"({"at": )" + N(50 + i * 55) + R"(, "size": [500, 500, 500]})"; }) + "]}"),
                "scenery.buildings: the level would build"},
        Refused{"FiftyStationsTheLengthOfTheLineAtNight",
                Straight(29000, R"("look": {"time": "night"}, "stations": [)" + Repeated(50, [](int) { return R"({"at": 14500, "length": 28900})"; }) + "]"),
                "stations: the level would build"},
        Refused{"CrossingRoutesOf100Km",
                Straight(29000, Trains({R"("crossing": {"at": 1000, "before": 99000, "after": 99000})",
                                        R"("crossing": {"at": 9000, "before": 99000, "after": 99000})"})),
                "traffic: the level would build"},
        Refused{"TracksOverTheBudget",
                Straight(29000, Trains({R"("points": [[-9000, 0, -9000], [9000, 0, -9000]])", R"("points": [[-9000, 0, -4500], [9000, 0, -4500]])",
                                        R"("points": [[-9000, 0, 5000], [9000, 0, 5000]])", R"("points": [[-9000, 0, 7000], [9000, 0, 7000]])",
                                        R"("points": [[-9000, 0, 9000], [9000, 0, 9000]])"})),
                "m of track (main line, branches and routes), more than the 110000 m a level may have"},
        Refused{"TwoTrainsOnOneRoute", Straight(3000, Trains({R"("points": [[0, 0, 300], [500, 0, 300]])", R"("points": [[0, 0, 300], [500, 0, 300]])"})),
                "traffic[1]: its route comes within 8 m of the route of traffic[0]"},
        Refused{"RoutesThatCross",
                Straight(3000, Trains({R"("crossing": {"at": 1000, "angle": 60, "before": 100, "after": 100})",
                                       R"("crossing": {"at": 1000, "angle": 120, "before": 100, "after": 100})"})),
                "traffic[1]: its route comes within 8 m"},
        Refused{"ATrainStandingOnAnothersRoute",
                Straight(3000, Trains({R"("points": [[0, 0, 300], [500, 0, 300]])", R"("points": [[520, 0, 300], [900, 0, 300]])"})),
                "traffic[1]: its route comes within 8 m"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// The accepting side of the 8 m rule: the first two routes run 9 m apart, just beyond it, and the
// two crossings are 200 m apart along the line.
TEST(LevelRoutes, TrainsOnParallelRoutesApartAreTaken) {
    const std::string json = Straight(3000, Trains({R"("points": [[0, 0, 300], [500, 0, 300]])",
                                                    R"("points": [[0, 0, 309], [500, 0, 309]])",
                                                    R"("crossing": {"at": 1000, "before": 100, "after": 100})",
                                                    R"("crossing": {"at": 1200, "before": 100, "after": 100})"}));
    const game::LevelParseResult parsed = game::ReadLevelWithinBudget(json, "Apart.json");
    EXPECT_TRUE(parsed.level) << parsed.error;
}

TEST_F(LevelSceneFixture, ALevelOverTheBudgetShowsItsCardInsteadOfBuilding) {
    // Registered under the shipped level's own path before Load, so the scene reads this text in
    // its place. Fifty of the 500 m houses are already too many, while three pass above.
    engine_.GetResources().RegisterText(
        "levels/Level1.json",
        Straight(29000, R"("scenery": {"buildings": [)" + Repeated(50, [](int i) { return R"({"at": )" + N(50 + i * 55) + R"(, "size": [500, 500, 500]})"; }) + "]}"));
    // Has to exist before Load, since the refusal is logged while the scene loads.
    engine::LogCapture log;
    Load();
    Run(0.1);
    EXPECT_EQ(log.Count("levels/Level1.json: scenery.buildings: the level would build"), 1);
    engine::GameObject* message = engine_.Scenes().Find("LevelError");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<engine::Text>()->GetText().find("more than the 2.5 million a level may have"),
              std::string::npos);
    // No controller and fewer than 100 objects show that building was not begun and then abandoned
    // halfway.
    EXPECT_EQ(game::TrainController::instance.Get(), nullptr);
    EXPECT_LT(engine_.Scenes().ActiveScene()->ObjectCount(), 100u);
}

}  // namespace

}  // namespace level_test
