// A level's look built from its data: lamps that light the line only after dark,
// a valley under the bridge or viaduct with no tree standing in it, tunnels that
// keep their hills clear of trees and carry their own lamps, and a city's town
// in pieces along the line with lit windows at night.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "LevelSceneFixture.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "scenes/kit/LevelFile.h"
#include "scenes/level/LevelLooks.h"
#include "scenes/level/LevelScene.h"

namespace {

using level_test::LevelSceneFixture;

/// A straight level of 1200 m with `extra` spliced into its top-level object.
game::LevelData LevelWith(const std::string& extra) {
    const std::string text = R"({"track": {"segments": [{"straight": 1200}]}, "train": {"front": 40},
        "endStation": {"at": 1100, "length": 120}, "stations": [{"at": 500, "length": 80}],
        "scenery": {"trees": {"count": 600, "near": 14, "far": 170}}, )" + extra + "}";
    game::LevelParseResult parsed = game::ParseLevelData(text, "look.json");
    EXPECT_TRUE(parsed.level) << parsed.error;
    return parsed.level.value_or(game::LevelData{});
}

class LevelLooks : public LevelSceneFixture {
protected:
    void Build(const game::LevelData& level) {
        level_ = level;
        engine_.Scenes().Register("Look", [this](engine::Scene& scene) { game::BuildLevelScene(scene, level_); });
        ASSERT_TRUE(engine_.Scenes().LoadScene("Look"));
        Run(0.1);
    }
    /// Point lights under the object named `object`.
    int PointLights(const std::string& object) {
        engine::GameObject* root = Find(object);
        if (root == nullptr) return 0;
        int n = 0;
        for (const engine::Light* l : root->GetComponentsInChildren<engine::Light>(true)) n += l->Type() == engine::LightType::Point;
        return n;
    }
    /// Where every tree trunk stands.
    std::vector<engine::Vec3> Trunks() {
        std::vector<engine::Vec3> at;
        engine::GameObject* trunks = Find("Trunks");
        if (trunks == nullptr) return at;
        const auto* r = trunks->GetComponent<engine::InstancedMeshRenderer>();
        for (size_t i = 0; i < r->Count(); ++i) at.push_back(engine::Vec3(r->Poses()[i][3]));
        return at;
    }

    game::LevelData level_;
};

struct TimeCase {
    const char* time;
    bool lamps;
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.time; }

class LevelLampsByTime : public LevelLooks, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LevelLampsByTime, LightTheLineOnlyAfterDark) {
    Build(LevelWith(std::string(R"("look": {"time": ")") + GetParam().time + R"("},
                    "structures": [{"type": "tunnel", "from": 700, "to": 900}])"));
    const int lamps = PointLights("LineLamps");
    // Tunnel lamps burn day and night: one every 35 m of the 200 m bore.
    const int tunnel = 6;
    if (GetParam().lamps) {
        // Beside the line every 60 m outside the tunnel, and along both platforms.
        EXPECT_GE(lamps, tunnel + 15);
    } else {
        EXPECT_EQ(lamps, tunnel);
    }
    ASSERT_NE(Find("Tunnel1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Times, LevelLampsByTime,
                         ::testing::Values(TimeCase{"day", false}, TimeCase{"dusk", true}, TimeCase{"night", true}),
                         [](const auto& info) { return std::string(info.param.time); });

TEST_F(LevelLooks, NoTreeStandsInTheValleyOrOnATunnelsHill) {
    Build(LevelWith(R"("look": {"theme": "snow"},
                       "structures": [{"type": "bridge", "from": 250, "to": 420}, {"type": "tunnel", "from": 700, "to": 900}])"));
    ASSERT_NE(Find("Bridge"), nullptr);
    const game::TrackPath line = level_.MainLine();
    const std::optional<game::ValleyBand> valley = game::ValleyOf(level_, line);
    ASSERT_TRUE(valley);
    EXPECT_NEAR(valley->halfLength, 85.0f, 1.0f);
    const std::vector<engine::Vec3> trunks = Trunks();
    ASSERT_GT(trunks.size(), 100u);
    for (const engine::Vec3& p : trunks) {
        EXPECT_FALSE(valley->Contains(p)) << "a tree in the valley at " << p.x << ", " << p.z;
        const float along = line.Project(p);
        EXPECT_FALSE(along > 700.0f && along < 900.0f && line.DistanceTo(p) < 55.0f)
            << "a tree on the tunnel's hill at " << along << " m";
    }
}

TEST_F(LevelLooks, ACityIsBuiltInPiecesWithWindowsLitAfterDark) {
    Build(LevelWith(R"("look": {"theme": "city", "time": "night"})"));
    engine::GameObject* town = Find("Town");
    ASSERT_NE(town, nullptr);
    int blocks = 0, lit = 0;
    for (engine::Transform* child : town->GetTransform().Children()) {
        const std::string& name = child->GetGameObject().Name();
        blocks += name.rfind("Block", 0) == 0;
        lit += name.rfind("LitWindows", 0) == 0;
    }
    EXPECT_GE(blocks, 4);  // 1200 m in pieces of 250 m
    EXPECT_GE(lit, 4);
}

TEST_F(LevelLooks, ACityByDayHasNoLitWindows) {
    Build(LevelWith(R"("look": {"theme": "city"})"));
    engine::GameObject* town = Find("Town");
    ASSERT_NE(town, nullptr);
    for (engine::Transform* child : town->GetTransform().Children()) {
        EXPECT_NE(child->GetGameObject().Name().rfind("LitWindows", 0), 0u) << child->GetGameObject().Name();
    }
}

}  // namespace
