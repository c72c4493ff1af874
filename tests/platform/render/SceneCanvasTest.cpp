// A screenshot of the browser's two canvases: the UI's transparent canvas laid
// over the 3D view's, stretched to the UI's pixels as the page shows it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/SceneCanvas.h"

using namespace engine;

namespace {

using Rgba = std::vector<std::uint8_t>;

struct CoverCase {
    std::string name;
    Rgba ui;  ///< premultiplied
    Rgba scene;
    Rgba expected;
};

class ComposeCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(ComposeCoverTest, UiPixelOverSceneOfTheSameSize) {
    const CoverCase& c = GetParam();
    EXPECT_EQ(ComposeOverScene(c.ui, 1, 1, c.scene, 1, 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, ComposeCoverTest,
    ::testing::Values(CoverCase{"ClearUiShowsTheScene", {0, 0, 0, 0}, {10, 120, 240, 255}, {10, 120, 240, 255}},
                      CoverCase{"OpaqueUiHidesIt", {200, 30, 40, 255}, {10, 120, 240, 255}, {200, 30, 40, 255}},
                      // Half-covered white over black: the UI's premultiplied half plus none of the scene's black.
                      CoverCase{"HalfCoverMixes", {128, 128, 128, 128}, {0, 0, 200, 255}, {128, 128, 228, 255}}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

TEST(ComposeOverSceneTest, HalfSizeSceneIsStretchedSmoothlyWithItsEdgesHeld) {
    // A black and a white pixel spread over four: centres on centres, the edges
    // holding the outer pixels' colour.
    const Rgba scene = {0, 0, 0, 255, 255, 255, 255, 255};
    const Rgba clear(4 * 4, 0);
    const Rgba out = ComposeOverScene(clear, 4, 1, scene, 2, 1);
    ASSERT_EQ(out.size(), 16u);
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(out[x * 4], expected[x]) << "pixel " << x;
        EXPECT_EQ(out[x * 4 + 3], 255) << "pixel " << x;
    }
}

TEST(ComposeOverSceneTest, RowsAreStretchedTooTopRowFirst) {
    // A red top row over a blue bottom row, stretched to four rows under a clear UI.
    const Rgba scene = {255, 0, 0, 255, 0, 0, 255, 255};
    const Rgba out = ComposeOverScene(Rgba(4 * 4, 0), 1, 4, scene, 1, 2);
    EXPECT_EQ(out[0], 255);       // top row red
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3 * 4], 0);     // bottom row blue
    EXPECT_EQ(out[3 * 4 + 2], 255);
}

}  // namespace
