// Where the locomotive is on a level's lines: on the route, or on a branch with the
// metres left to its end; asking again for the same point (as every read-out of a
// frame does) gives the same answer as working it out afresh, and a copied map
// answers with its own lines.

#include <gtest/gtest.h>

#include <vector>

#include "level/RouteMap.h"
#include "level/TrackPath.h"

using namespace game;
using engine::Vec3;

namespace {

// A straight route along +z and, from 40 m on, a branch curving off to the right.
RouteMap BranchedMap() {
    RouteMap map;
    map.route = TrackPath::Laid(TrackPose{Vec3(0.0f), 0.0f}, {{false, 200.0f, 0.0f, 0.0f}});
    const TrackPose fork = map.route.PoseAt(40.0f);
    map.others.push_back({"Siding", TrackPath::Laid(fork, {{true, 0.0f, 80.0f, 40.0f}, {false, 30.0f, 0.0f, 0.0f}})});
    return map;
}

void ExpectSame(const RouteMap::Where& a, const RouteMap::Where& b) {
    EXPECT_EQ(a.along, b.along);
    EXPECT_EQ(a.onRoute, b.onRoute);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.lineLeft, b.lineLeft);
}

}  // namespace

TEST(RouteMapPlaces, AskedAgainOrInTurnTheAnswerIsTheOneWorkedOutAfresh) {
    const RouteMap map = BranchedMap();
    const Vec3 onSiding = map.others[0].path.PoseAt(50.0f).position;
    const Vec3 onRoute = map.route.PoseAt(120.0f).position;
    ASSERT_FALSE(map.Find(onSiding).onRoute);
    ASSERT_EQ(map.Find(onSiding).line, &map.others[0]);
    EXPECT_NEAR(map.Find(onSiding).lineLeft, map.others[0].path.Length() - 50.0f, 0.05f);
    ASSERT_TRUE(map.Find(onRoute).onRoute);
    EXPECT_NEAR(map.Find(onRoute).along, 120.0f, 1e-3f);

    // The point a read-out asks for, in the order a frame's read-outs might ask.
    const std::vector<Vec3> asked = {onSiding, onSiding, onRoute, onRoute, onSiding, Vec3(0.0f, 0.0f, 30.0f),
                                     Vec3(-0.0f, 0.0f, 30.0f), onSiding};
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(map.Locate(asked[i]), map.Find(asked[i]));
    }

    // A copy made after the original was asked names its own lines.
    map.Locate(onSiding);
    const RouteMap copy = map;
    EXPECT_EQ(copy.Locate(onSiding).line, &copy.others[0]);
    ExpectSame(copy.Locate(onSiding), copy.Find(onSiding));
}
