// Route maps of level data: lines, stations and branches where the data puts
// them, and a picture with the route inside its frame.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Texture.h"
#include "scenes/menu/RoutePicture.h"

namespace {

using game::RoutePicture;

/// A level running 400 m straight north with a junction at 200 m whose branch
/// leaves to the `side` and holds the end station.
std::string LevelWithBranch(const char* side, int degrees) {
    return std::string(R"({"name": "T", "track": {"start": {"position": [0, 0, 0], "heading": 0},
                                   "segments": [{"straight": 400}]},
               "stations": [{"at": 100, "length": 60, "side": "left", "name": "A"}],
               "endStation": {"at": 350, "length": 60, "side": "left", "name": "B"},
               "junctions": [{"name": "J", "at": 200, "side": ")") +
           side + R"(", "turn": ")" + side + R"(",
                   "segments": [{"curve": {"radius": 200, "degrees": )" + std::to_string(degrees) +
           R"(}}, {"straight": 150}],
                   "leadsTo": "endStation",
                   "station": {"along": 120, "length": 60, "side": "right", "name": "C"}}]})";
}

/// Opaque pixels above the picture's rising diagonal (bottom left to top right)
/// minus those below it.
int AboveMinusBelowDiagonal(const engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            if (t.Pixels()[static_cast<size_t>(y * t.Width() + x) * 4 + 3] <= 128) continue;
            const float diagonalRow = static_cast<float>(t.Height()) * (1.0f - static_cast<float>(x) / t.Width());
            n += static_cast<float>(y) < diagonalRow ? 1 : -1;
        }
    }
    return n;
}

int Opaque(const engine::Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.Pixels().size(); i += 4) n += t.Pixels()[i] > 128 ? 1 : 0;
    return n;
}

TEST(RoutePictureTest, MainLineStationsAndBranchComeFromTheLevelData) {
    std::string error;
    const auto map = RoutePicture::FromLevelJson(LevelWithBranch("right", 20), "T.json", &error);
    ASSERT_TRUE(map.has_value()) << error;
    ASSERT_EQ(map->lines.size(), 2u);
    EXPECT_NEAR(map->lines[0].front().y, 0.0f, 1e-3f);
    EXPECT_NEAR(map->lines[0].back().y, 400.0f, 1e-2f);
    ASSERT_EQ(map->stations.size(), 1u);
    EXPECT_NEAR(map->stations[0].y, 100.0f, 1e-2f);
    EXPECT_GT(map->lines[1].back().x, 10.0f) << "a right branch bears towards +x";
    EXPECT_GT(map->endStation.x, 5.0f) << "the end station lies on the branch";
}

TEST(RoutePictureTest, UnreadableLevelGivesAReason) {
    std::string error;
    EXPECT_FALSE(RoutePicture::FromLevelJson("{ not json", "Broken.json", &error).has_value());
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
}

TEST(RoutePictureTest, PictureHoldsTheRouteWithAMarginAndKeepsItsSides) {
    // A straight line with a short branch: drawn with the straight from the
    // bottom left to the top right, a right branch falls below-right of it.
    const auto right = RoutePicture::FromLevelJson(LevelWithBranch("right", 25), "R.json");
    const auto left = RoutePicture::FromLevelJson(LevelWithBranch("left", -25), "L.json");
    ASSERT_TRUE(right && left);
    const auto r = right->Paint(120, 120);
    const auto l = left->Paint(120, 120);
    ASSERT_EQ(r->Width(), 120);
    ASSERT_EQ(r->Pixels().size(), 120u * 120u * 4u);
    // Nothing touches the border: the route fits inside with its margin.
    for (int i = 0; i < 120; ++i) {
        for (const auto* t : {r.get(), l.get()}) {
            EXPECT_EQ(t->Pixels()[static_cast<size_t>(i * 4 + 3)], 0);
            EXPECT_EQ(t->Pixels()[static_cast<size_t>((119 * 120 + i) * 4 + 3)], 0);
        }
    }
    EXPECT_GT(Opaque(*r), 300) << "something was drawn";
    // The start-to-end chord runs up the diagonal. With the end station on a
    // branch to the right, the straight main line runs on to the chord's left
    // (above the diagonal); with a branch to the left, to its right (below).
    EXPECT_GT(AboveMinusBelowDiagonal(*r), 50);
    EXPECT_LT(AboveMinusBelowDiagonal(*l), -50);
}

}  // namespace
