/*
 * Loads the walker sample scene and follows its figure along the path frame by frame. Each stage
 * runs until a condition holds, and the number of frames it took serves as the measure of time, so
 * the stages depend on their order: the stop can be timed only from the moment of arrival.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/walker/WalkerSampleScene.h"
#include "waypoints/WalkerTestFixture.h"
#include "waypoints/WaypointWalker.h"

using namespace engine;

class WalkerSampleSceneTest : public WalkerTestFixture {};

TEST_F(WalkerSampleSceneTest, FigureWalksTheCurvedPathAndStopsAtTheThirdWaypoint) {
    game::RegisterWalkerSampleScene(engine_);
    engine_.Scenes().LoadScene(game::kWalkerSampleSceneName);
    ASSERT_EQ(engine_.Scenes().ActiveSceneName(), game::kWalkerSampleSceneName);
    GameObject* figure = GetScene().Find("Passenger");
    ASSERT_NE(figure, nullptr);
    auto* walker = figure->GetComponent<game::WaypointWalker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(game::WaypointManager::Paths.count("SamplePath"), 1u);

    const Vec3 a = walker->pathContainer->waypoints[0]->GetTransform().Position();
    const Vec3 b = walker->pathContainer->waypoints[1]->GetTransform().Position();
    const Vec3 stopAt = walker->pathContainer->waypoints[2]->GetTransform().Position();
    // The first segment bends away from the straight line between its waypoints.
    float widest = 0.0f;
    const int toSecond = FramesUntil([&] {
        const Vec3 p = figure->GetTransform().Position();
        const Vec3 d = glm::normalize(b - a);
        // Takes away the part of the way that runs along the straight line, which leaves the
        // figure's distance from that line.
        widest = std::max(widest, glm::length((p - a) - d * glm::dot(p - a, d)));
        return walker->currentPoint == 1;
    });
    EXPECT_GT(widest, 0.1f);
    // The straight way at 2 units a second and 60 frames a second is the lower bound: 10 units
    // would take 300 frames, and the bend must take longer.
    EXPECT_GT(toSecond, static_cast<int>(glm::length(b - a) / 2.0f * 60.0f));

    FramesUntil([&] { return walker->currentPoint == 2; });
    EXPECT_LT(glm::length(figure->GetTransform().Position() - stopAt), 1e-3f);
    // Counts the frames until the figure first leaves the stop again.
    const int standing = FramesUntil([&] { return glm::length(figure->GetTransform().Position() - stopAt) > 1e-3f; });
    EXPECT_NEAR(standing, game::kWalkerSampleStopSeconds * 60.0f, 2.0f);
    EXPECT_EQ(walker->LastPlayedClip(), "Walk");
    const Vec3 f = figure->GetTransform().Forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-3f) << "turns only about the vertical axis";
}
