// The toy railway's lines, the mini-level files and the rail guide of the cars.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "minigame/AddForce.h"
#include "minigame/InGameManager.h"
#include "minigame/MiniGameState.h"
#include "minigame/SwithchManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/SceneFootprint.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "scenes/minigame/MiniLevelFile.h"
#include "minigame/RailGuide.h"
#include "minigame/ToyTrack.h"
#include "scenes/minigame/ToyTrains.h"
#include "support/LargestMiniLevel.h"
#include "support/TestAssets.h"

namespace {

using engine::Vec3;
using game::ToyLine;
using game::ToyPose;

// Curve takes degrees, but headings are radians and places on a line are distances, so the
// expected values need pi: a quarter circle of radius 4 is 0.5 * pi * 4 = 2 pi long.
constexpr float kPi = engine::kPi;

TEST(ToyLine, CurvesAreExactArcsThatJoinTheirStraights) {
    // Heading 0 points along +x, and a positive angle turns left, towards +z.
    ToyLine line(ToyPose{Vec3(0.0f), 0.0f});
    line.Straight(5.0f).Curve(90.0f, 4.0f).Straight(3.0f).Curve(-180.0f, 2.0f);
    // Both curves are 2 pi long: a quarter circle of radius 4 and a half circle of radius 2.
    EXPECT_NEAR(line.Length(), 5.0f + 2.0f * kPi + 3.0f + 2.0f * kPi, 1e-4f);
    // After the left quarter circle the line heads up the board (+z), 4 right and 4 up of where it turned.
    const ToyPose turned = line.PoseAt(5.0f + 2.0f * kPi);
    // The straight ends at x = 5, and a quarter circle of radius 4 adds 4 in x and 4 in z, which
    // gives (9, 4).
    EXPECT_NEAR(turned.position.x, 9.0f, 1e-4f);
    EXPECT_NEAR(turned.position.z, 4.0f, 1e-4f);
    EXPECT_NEAR(turned.heading, 0.5f * kPi, 1e-5f);
    // Every point of the curve lies on its circle, and the heading is its tangent.
    for (float u = 0.0f; u <= 2.0f * kPi; u += 0.1f) {
        const ToyPose p = line.PoseAt(5.0f + u);
        // The centre lies one radius to the left of where the curve starts, at (5, 0, 4).
        EXPECT_NEAR(glm::length(p.position - Vec3(5.0f, 0.0f, 4.0f)), 4.0f, 1e-4f) << u;
        const ToyPose ahead = line.PoseAt(5.0f + u + 1e-3f);
        // The slope between two points a thousandth apart stands in for the tangent. Coordinates
        // near 9 are stored in steps of about 1e-6, which the division turns into about 1e-3,
        // hence the wider tolerance of 2e-3.
        const Vec3 step = (ahead.position - p.position) / 1e-3f;
        EXPECT_NEAR(step.x, p.Forward().x, 2e-3f);
        EXPECT_NEAR(step.z, p.Forward().z, 2e-3f);
    }
    const ToyPose end = line.End();
    EXPECT_NEAR(end.position.x, 9.0f + 4.0f, 1e-3f);  // the half circle to the right ends 4 further right
    EXPECT_NEAR(end.position.z, 7.0f, 1e-3f);
    // The heading is compared through its cosine and sine so that -90 and 270 degrees count as the
    // same direction.
    EXPECT_NEAR(std::cos(end.heading), 0.0f, 1e-4f);
    EXPECT_NEAR(std::sin(end.heading), -1.0f, 1e-4f);
}

TEST(ToyLine, GoesOnStraightPastItsEndsAndProjectsPointsOntoItself) {
    ToyLine line(ToyPose{Vec3(1.0f, 0.0f, 2.0f), 0.5f * kPi});
    line.Straight(4.0f).Curve(-90.0f, 3.0f);
    // The line starts at z = 2 heading up the board, so 2 units before its start is z = 0.
    EXPECT_NEAR(line.PoseAt(-2.0f).position.z, 0.0f, 1e-5f);
    const ToyPose past = line.PoseAt(line.Length() + 1.0f);
    // After the right turn the line heads along +x, so one unit past the end adds 1 to x alone.
    EXPECT_NEAR(past.position.x, line.End().position.x + 1.0f, 1e-4f);
    float offset = 0.0f;
    // The place 5.2 is 1.2 units into the curve. Moving a point sideways there moves it along the
    // radius, so it must project back to the same distance, with an offset that is positive to the
    // left.
    const float s = line.Project(line.PoseAt(5.2f).position + line.PoseAt(5.2f).Left() * 0.3f, &offset);
    EXPECT_NEAR(s, 5.2f, 0.02f);
    EXPECT_NEAR(offset, 0.3f, 0.01f);
}

class MiniLevelFiles : public ::testing::TestWithParam<int> {};

TEST_P(MiniLevelFiles, ReadWithoutWarningsAndGrowHarder) {
    const int n = GetParam();
    const std::string name = "minigame/Level" + std::to_string(n) + "_PaperTrain.json";
    const game::MiniLevelParseResult r = game::ParseMiniLevelData(test_support::ReadAsset(name), "assets/" + name);
    ASSERT_TRUE(r.level.has_value()) << r.error;
    // The message is built only when the check fails, and then the list has at least one warning,
    // so front() has something to return.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    const game::MiniLevelData& d = *r.level;
    EXPECT_EQ(d.level, n);
    EXPECT_EQ(d.totalTrain, 3 + n) << "each level has one train more";
    // The least number of signals for levels 1 to 5 is 1, 1, 2, 3, 4, and of switches 1, 1, 1, 2,
    // 3. The low levels are handled apart because n - 2 is -1 for level 1, which would become a
    // huge number as a size_t.
    EXPECT_GE(d.signals.size(), n <= 2 ? 1u : static_cast<size_t>(n - 1));
    EXPECT_GE(d.network->switches.size(), n <= 3 ? 1u : static_cast<size_t>(n - 2));
    EXPECT_EQ(d.tutorial, n == 1) << "the first level teaches the board";
    EXPECT_EQ(d.hint.has_value(), n == 3) << "the first-signal hint is on level 3";
    for (const game::MiniSignalData& s : d.signals) EXPECT_TRUE(s.guards.has_value());
}

INSTANTIATE_TEST_SUITE_P(Levels, MiniLevelFiles, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "MiniLevel" + std::to_string(info.param); });

// One faulty level text and a piece of the error it must cause. The pointers refer to string
// literals, which outlive the tests.
struct BadLevel {
    const char* what;
    const char* json;
    const char* reason;
};

// The test framework prints a parameter through this function; the short label replaces a dump of
// the struct's bytes.
void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.what; }

class BadMiniLevel : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadMiniLevel, IsRefusedWithAReasonThatNamesTheField) {
    const game::MiniLevelParseResult r = game::ParseMiniLevelData(GetParam().json, "bad.json");
    EXPECT_FALSE(r.level.has_value());
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

// A valid line of 10 units, so that a case built on it is refused for its own mistake. Adjacent
// string literals join, which lets the macro stand in the middle of a text.
#define LINE_A R"({"id": "A", "start": [0, 0], "pieces": [["straight", 10]], "end": "exit"})"
// Two reasons depend on lengths. At the join, line A ends at x = 5 and line B starts at x = 6,
// hence "starts 1.0". The spawn at 12 lies beyond the 10 units of its line.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMiniLevel,
    ::testing::Values(
        BadLevel{"not json", "{", "not JSON"},
        BadLevel{"no finish", R"({"lines": [)" LINE_A R"(], "spawns": [{"line": "A"}]})", "spawns[0]"},
        BadLevel{"no lines", R"({"spawns": []})", "lines"},
        BadLevel{"unknown line", R"({"lines": [)" LINE_A R"(], "spawns": [{"line": "B", "small": 5}]})", "no line 'B'"},
        BadLevel{"bad piece", R"({"lines": [{"id": "A", "start": [0, 0], "pieces": [["wiggle", 3]]}]})", "lines[0].pieces[0]"},
        BadLevel{"gap at a join",
                 R"({"lines": [{"id": "A", "start": [0, 0], "pieces": [["straight", 5]], "next": "B"},
                               {"id": "B", "start": [6, 0], "pieces": [["straight", 5]]}]})",
                 "starts 1.0"},
        BadLevel{"place past the end", R"({"lines": [)" LINE_A R"(], "spawns": [{"line": "A", "at": 12, "small": 5}]})",
                 "spawns[0].at"}));

/// A board of `lines` lines side by side, each `pieces` pieces of `pieceLength` units, with
/// `spawns` spawn points releasing `kinds` kinds of train each.
std::string Board(int lines, int pieces, double pieceLength, int spawns = 1, int kinds = 1) {
    std::string j = R"({"lines": [)";
    for (int i = 0; i < lines; ++i) {
        // Line i starts at z = i and runs along +x, so the lines lie one unit apart and do not
        // cross.
        j += std::string(i ? "," : "") + R"({"id": "L)" + std::to_string(i) + R"(", "start": [0, )" + std::to_string(i) + R"(], "pieces": [)";
        for (int k = 0; k < pieces; ++k) j += std::string(k ? "," : "") + R"(["straight", )" + std::to_string(pieceLength) + "]";
        j += R"(], "end": "exit"})";
    }
    j += R"(], "finishes": [{"line": "L0", "at": 1}], "spawns": [)";
    for (int i = 0; i < spawns; ++i) {
        // The spawn points go round the lines in turn, so there can be more of them than lines:
        // with 60 lines, spawn 60 is on L0 again. Each spawn releases small trains, and large and
        // very_long ones are added for 2 and 3 kinds.
        j += std::string(i ? "," : "") + R"({"line": "L)" + std::to_string(i % lines) + R"(", "small": 5)" +
             (kinds > 1 ? R"(, "large": 7)" : "") + (kinds > 2 ? R"(, "very_long": 9)" : "") + "}";
    }
    return j + "]}";
}

// The text is an owned string here, because Board puts it together at run time.
struct Oversized {
    const char* name;
    std::string json;
    const char* reason;
};
// Printing the name alone keeps the very long texts out of the test output.
void PrintTo(const Oversized& c, std::ostream* out) { *out << c.name; }

class OversizedBoard : public ::testing::TestWithParam<Oversized> {};

TEST_P(OversizedBoard, IsRefusedBeforeAnythingIsBuilt) {
    const game::MiniLevelParseResult r = game::ParseMiniLevelData(GetParam().json, "big.json");
    EXPECT_FALSE(r.level.has_value());
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedBoard,
    ::testing::Values(
        Oversized{"FiveHundredPiecesOf100000", Board(1, 500, 100000), "lines[0].pieces: holds more than 64"},
        Oversized{"OneStraightOf100000", Board(1, 1, 100000), "lines[0].pieces[0]: the lines lay more than 2000 units of track together"},
        Oversized{"ManyLinesTogetherTooLong", Board(50, 2, 21), "lines[47].pieces[1]: the lines lay more than 2000 units"},
        Oversized{"AHundredThousandDegreeCurve",
                  R"({"lines": [{"id": "A", "start": [0, 0], "pieces": [["curve", 100000, 1]], "end": "exit"}],
                      "finishes": [{"line": "A"}], "spawns": [{"line": "A", "small": 5}]})",
                  "lines[0].pieces[0][1]: turns more than a full circle"},
        Oversized{"FiveHundredSpawningLines", Board(60, 1, 10, 500), "spawns: holds more than 12"},
        Oversized{"ThirteenKindsReleased", Board(12, 1, 10, 5, 3), "spawns: release more than 12 kinds of train together"},
        Oversized{"SixtyFiveLines", Board(65, 1, 10), "lines: holds more than 64"}),
    [](const ::testing::TestParamInfo<Oversized>& info) { return std::string(info.param.name); });

// Ties the parser's limits to the scene's budget: a board as large as the parser accepts must
// still build within the allowed vertices and objects. If a limit is raised, the board used here
// has to grow with it for this to hold.
TEST(LargestBoard, IsTakenAndBuildsSmall) {
    const game::MiniLevelParseResult r = game::ParseMiniLevelData(test_support::LargestMiniLevelJson(), "largest.json");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->network->lines.size(), 40u);
    EXPECT_EQ(r.level->spawns.size(), 12u);
    EXPECT_EQ(r.level->trees.size(), 256u);
    game::ResetMiniGameState();
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
    game::ToyTrains::Register(engine);
    const game::MiniLevelData level = *r.level;
    // The builder keeps a reference to the level, so the scene has to be loaded while that local
    // variable exists.
    engine.Scenes().Register("Level1_PaperTrain", [&level](engine::Scene& scene) {
        game::BuildMiniLevelScene(scene, level, std::vector<float>(5, 60.0f));
    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Level1_PaperTrain"));
    const engine::SceneFootprint built = engine::SceneFootprint::Of(*engine.Scenes().ActiveScene());
    EXPECT_LT(built.vertices, game::MiniLevelBudget::kVertices);
    EXPECT_LT(built.objects, game::MiniLevelBudget::kObjects);
    game::ResetMiniGameState();
}

// The text opens a string of a million characters and does not close it. The error must still say
// what is wrong without carrying the input along.
TEST(BadMiniLevelText, AHugeBrokenTextIsQuotedShort) {
    const game::MiniLevelParseResult r = game::ParseMiniLevelData("{\"lines\": \"" + std::string(1'000'000, 'x'), "bad.json");
    EXPECT_FALSE(r.level.has_value());
    EXPECT_NE(r.error.find("not JSON"), std::string::npos) << r.error.substr(0, 200);
    EXPECT_LT(r.error.size(), 200u);
}

/// A board of one line into a switch: route 1 turns left, route 2 runs on straight.
class RailGuideTest : public ::testing::Test {
protected:
    // The order matters: a scene has to be active before Scene() can be used, and the trains must
    // be registered before Train() makes one. Line T is 6 + 1.5 pi + 2, about 12.71 units long.
    RailGuideTest() {
        game::ResetMiniGameState();
        engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine_.Scenes().Register("Board", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Board");
        net_ = std::make_shared<game::ToyNetwork>();
        net_->lines.resize(3);
        net_->lines[0].id = "T";
        net_->lines[0].path = ToyLine(ToyPose{Vec3(0.0f), 0.0f});
        net_->lines[0].path.Straight(6.0f).Curve(-90.0f, 3.0f).Straight(2.0f);
        net_->lines[0].end = game::ToyNetwork::EndKind::Switch;
        net_->lines[0].sw = 0;
        for (int i : {1, 2}) {
            net_->lines[static_cast<size_t>(i)].id = i == 1 ? "R1" : "R2";
            // Both routes start from the end pose of T, so T's path must be complete before this,
            // and cars cross the switch without a gap or a kink.
            net_->lines[static_cast<size_t>(i)].path = ToyLine(net_->lines[0].path.End());
            net_->lines[static_cast<size_t>(i)].previous = 0;
        }
        net_->lines[1].path.Curve(90.0f, 4.0f).Straight(20.0f);
        net_->lines[2].path.Straight(25.0f);
        net_->switches.push_back({"Switch1", 0, 1, 2});
        engine::GameObject* boardObject = Scene().CreateObject("Board");
        auto* board = boardObject->AddComponent<game::ToyBoard>();
        board->board->network = net_;
        switch_ = Scene().CreateObject("Switch1")->AddComponent<game::SwithchManager>();
        // The switch object goes in at the same index as its entry in the network.
        board->board->switches.emplace_back(switch_);
        game::ToyTrains::Register(engine_);
    }
    // The mini-game's state outlives the engine, so it is cleared here for the next test as well
    // as at the start.
    ~RailGuideTest() override { game::ResetMiniGameState(); }

    engine::Scene& Scene() { return *engine_.Scenes().ActiveScene(); }
    engine::GameObject* Train() {
        const ToyPose at = net_->lines[0].path.PoseAt(0.0f);
        return engine_.GetResources().Instantiate(game::ToyTrains::kLarge, at.position, at.Rotation());
    }
    // The cars are the train's children, with car 0 in front.
    static game::RailGuide* Guide(engine::GameObject* train, int car) {
        return train->GetTransform().GetChild(static_cast<size_t>(car))->GetGameObject().GetComponent<game::RailGuide>();
    }

    /// Runs `seconds` and checks after every frame that every car sits on its rail, along it.
    void RunOnRails(engine::GameObject* train, double seconds, float& worstOffset, float& worstTurn) {
        // The worst values go out by reference because the ASSERT below may be used only in a
        // function that returns nothing. They are kept across frames, so one bad frame is enough
        // to fail the caller's check.
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            engine_.Frame(1.0 / 60.0);
            for (size_t c = 0; c < train->GetTransform().ChildCount(); ++c) {
                game::RailGuide* g = Guide(train, static_cast<int>(c));
                ASSERT_TRUE(g->Placed());
                const ToyPose on = g->PoseAhead(0.0f);
                Vec3 off = g->GetTransform().Position() - on.position;
                // Only the distance across the board counts; the car's height above the rail is
                // left out.
                off.y = 0.0f;
                worstOffset = std::max(worstOffset, glm::length(off));
                // The car points along the chord between its bogies: within a few degrees of the rail.
                const Vec3 f3 = g->GetTransform().Forward();
                // The angle comes from the dot product of the two directions. Rounding can push it
                // just past 1, where acos gives no number, and max would then drop that value
                // unnoticed; the clamp prevents this.
                worstTurn = std::max(worstTurn, std::acos(std::clamp(f3.x * on.Forward().x + f3.z * on.Forward().z, -1.0f, 1.0f)));
            }
        }
    }

    engine::Engine engine_;
    std::shared_ptr<game::ToyNetwork> net_;
    game::SwithchManager* switch_ = nullptr;
};

TEST_F(RailGuideTest, CarsFollowCurvesAndTheSetRouteExactly) {
    engine::GameObject* train = Train();
    engine_.Frame(1.0 / 60.0);
    // An untouched switch leads to route 1, as the next test shows, so one tap selects route 2.
    switch_->OnTapped();  // route 2: straight on
    float offset = 0.0f;
    float turn = 0.0f;
    // Nine seconds at 2.15 units cover 19.35 units, about 6.64 past the end of T, which leaves
    // room for the last car to have crossed the switch too.
    RunOnRails(train, 9.0, offset, turn);
    EXPECT_LT(offset, 1e-3f) << "no drift off the centre line";
    EXPECT_LT(turn, 0.1f) << "no car turns across its rail";
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Guide(train, c)->Line(), 2) << "every car took the set route, car " << c;
    // The distance covered along the rails is the cars' own: 2.15 units a second.
    EXPECT_NEAR(Guide(train, 0)->Along() + net_->lines[0].path.Length(), 9.0f * 2.15f, 0.1f);
}

// In ten seconds the front car covers 21.5 units, about 8.79 of them on route 1. The curve there
// is 2 pi, or 6.28, long, so the front car has been all the way through it.
TEST_F(RailGuideTest, RouteOneTakesTheCurveAndTheTrainKeepsItsSpacing) {
    engine::GameObject* train = Train();
    float offset = 0.0f;
    float turn = 0.0f;
    RunOnRails(train, 10.0, offset, turn);
    EXPECT_LT(offset, 1e-3f);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Guide(train, c)->Line(), 1) << c;
    EXPECT_NEAR(Guide(train, 0)->Along() - Guide(train, 4)->Along(), 4.0f * game::ToyTrains::kCarSpacing, 0.02f);
}

}  // namespace

namespace {

/// The real mini-level 1, built in-process from its file.
class MiniLevelScene : public ::testing::Test {
protected:
    // The assets folder is set before the level is loaded from it. Menu is registered as an empty
    // scene, and the 30 frames give the level half a second to get going.
    MiniLevelScene() {
        game::ResetMiniGameState();
        engine_.GetResources().SetAssetsFolder(test_support::GameAssetsFolder());
        engine_.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
        game::RegisterMiniGameScenes(engine_);
        engine_.Scenes().LoadScene("Level1_PaperTrain");
        for (int i = 0; i < 30; ++i) engine_.Frame(1.0 / 60.0);
    }
    ~MiniLevelScene() override { game::ResetMiniGameState(); }
    engine::Engine engine_;
};

TEST_F(MiniLevelScene, GoingToTheBackgroundPausesARunningLevelOnce) {
    // Without the HUD the checks below would follow a null pointer, so the test stops here if it
    // is missing.
    game::InGameManager* hud = game::InGameManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(engine_.Scenes().ActiveScene()->Find("Signal"), nullptr);
    EXPECT_NE(engine_.Scenes().ActiveScene()->Find("Switch1"), nullptr);
    game::PauseMiniLevelForBackground(engine_);
    EXPECT_TRUE(hud->Pause->ActiveSelf());
    EXPECT_TRUE(game::InGameManager::isGamePaused);
    // The pause has to stop the engine's clock as well as show the card.
    EXPECT_DOUBLE_EQ(engine_.Clock().TimeScale(), 0.0);
    // Resuming hides the card of the first pause; otherwise the last check could not tell whether
    // the second call had shown it. The level is then marked complete by hand, which saves playing
    // it through.
    hud->ResumeGame();
    hud->isLevelComplete = true;
    game::PauseMiniLevelForBackground(engine_);
    EXPECT_FALSE(hud->Pause->ActiveSelf()) << "a finished level is not paused";
}

}  // namespace
