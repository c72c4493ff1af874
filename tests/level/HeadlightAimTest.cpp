// The headlight aimed along the line the train runs on: its target and its
// beam's ground path lie on that line ahead of the lamp, round a curve, the
// way the lamp faces; away from every line it shines straight ahead.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/HeadlightAim.h"
#include "level/TrackPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"

namespace {

using engine::Vec3;
using game::HeadlightAim;
using game::TrackPath;

class HeadlightAimTest : public ::testing::Test {
protected:
    HeadlightAimTest() {
        // 40 m straight north (+z), then a curve of 80 m radius turning right.
        TrackPath line;
        line.Straight(40.0f).Curve(80.0f, 90.0f);
        line_ = line;
        auto lines = std::make_shared<std::vector<TrackPath>>();
        TrackPath far(game::TrackPose{Vec3(-60.0f, 0.0f, 0.0f), 0.0f});  // a line far off to the side
        far.Straight(200.0f);
        lines->push_back(far);
        lines->push_back(line);
        engine_.Scenes().Register("Test", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Test");
        engine::GameObject* lamp = engine_.Scenes().ActiveScene()->CreateObject("Headlight");
        light_ = lamp->AddComponent<engine::Light>(engine::LightType::Spot);
        light_->SetRange(70.0f);
        aim_ = lamp->AddComponent<HeadlightAim>();
        aim_->light = light_;
        aim_->lines = lines;
    }
    /// Puts the lamp 1.5 m above the line at `along` metres, facing its way (or back).
    void Place(float along, bool backwards = false) {
        const game::TrackPose pose = line_.PoseAt(along);
        engine::Transform& t = light_->GetTransform();
        t.SetPosition(pose.position + Vec3(0.0f, 1.5f, 0.0f));
        t.SetRotation(pose.Rotation() * (backwards ? engine::QuatFromEulerDegrees(Vec3(0, 180, 0)) : engine::Quat(1, 0, 0, 0)));
        engine_.Frame(1.0 / 60.0);
    }

    engine::Engine engine_;
    TrackPath line_;
    engine::Light* light_ = nullptr;
    HeadlightAim* aim_ = nullptr;
};

TEST_F(HeadlightAimTest, AimsAtTheLineAheadAndLaysTheBeamAlongItRoundTheCurve) {
    Place(30.0f);  // the curve starts 10 m ahead
    ASSERT_TRUE(light_->Target().has_value());
    EXPECT_LT(line_.DistanceTo(*light_->Target()), 0.05f);
    EXPECT_NEAR(line_.Project(*light_->Target()), 30.0f + HeadlightAim::kAimAhead, 0.5f);
    const std::vector<Vec3>& path = light_->GroundPath();
    ASSERT_GE(path.size(), 10u);
    float last = 30.0f;
    for (const Vec3& p : path) {
        EXPECT_LT(line_.DistanceTo(p), 0.05f);
        const float along = line_.Project(p);
        EXPECT_GT(along, last) << "points run outwards from the lamp";
        last = along;
    }
    EXPECT_GT(path.back().x, 10.0f) << "the far end of the beam is round the curve, off to the right";
    EXPECT_GT(glm::dot(light_->Direction(), Vec3(1, 0, 0)), 0.05f) << "aimed into the curve, not straight on";
}

TEST_F(HeadlightAimTest, FacingBackItLightsTheLineBehind) {
    Place(60.0f, /*backwards=*/true);
    ASSERT_TRUE(light_->Target().has_value());
    EXPECT_NEAR(line_.Project(*light_->Target()), 60.0f - HeadlightAim::kAimAhead, 0.5f);
    ASSERT_FALSE(light_->GroundPath().empty());
    EXPECT_LT(line_.Project(light_->GroundPath().back()), 60.0f);
    EXPECT_LE(light_->GroundPath().size(), static_cast<size_t>(60.0f / HeadlightAim::kPathStep) + 1) << "it ends with the line";
}

TEST_F(HeadlightAimTest, AwayFromEveryLineItShinesAlongItsObject) {
    Place(30.0f);
    light_->GetTransform().SetPosition(Vec3(-30.0f, 1.5f, 30.0f));  // between the two lines
    engine_.Frame(1.0 / 60.0);
    EXPECT_FALSE(light_->Target().has_value());
    EXPECT_TRUE(light_->GroundPath().empty());
    EXPECT_NEAR(glm::length(light_->Direction() - light_->GetTransform().Forward()), 0.0f, 1e-5f);
}

}  // namespace
