// A track's centre line: segments laid as chords, the chord at a distance, and
// sub-paths and lines rebuilt from chords that lie on the line they came from.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "level/HeightProfile.h"
#include "level/TrackPath.h"
#include "platform/core/Math.h"

using namespace game;
using engine::Vec3;

TEST(TrackRoutes, SegmentsChordsAndSubPathsAgreeWithTheLineTheyCameFrom) {
    const std::vector<TrackSegment> segments = {
        {false, 30.0f, 0.0f, 0.0f}, {true, 0.0f, 100.0f, 45.0f}, {false, 20.0f, 0.0f, 0.0f}, {true, 0.0f, 60.0f, -90.0f}};
    float total = 0.0f;
    for (const TrackSegment& s : segments) total += s.Length();
    EXPECT_NEAR(total, 30.0f + 100.0f * engine::kPi / 4.0f + 20.0f + 60.0f * engine::kPi / 2.0f, 1e-3f);
    const TrackPath line = TrackPath::Laid(TrackPose{Vec3(5.0f, 0.0f, -3.0f), 0.3f}, segments);
    EXPECT_NEAR(line.Length(), total, 0.5f);  // chords are inscribed in the arcs
    EXPECT_NEAR(line.End().heading, 0.3f - engine::kPi / 4.0f, 1e-4f);

    // The chord "at" a distance is the first whose middle lies beyond it (the last when none does).
    auto middle = [&](size_t i) { return line.ChordStart(i) + 0.5f * line.Chords()[i].length; };
    for (float d : {0.0f, 0.4f, 1.1f, 29.0f, 71.3f, 150.0f, line.Length(), line.Length() + 50.0f}) {
        SCOPED_TRACE(d);
        const size_t i = line.ChordAt(d);
        ASSERT_LT(i, line.Chords().size());
        EXPECT_NEAR(glm::length(line.PoseAt(line.ChordStart(i)).position - line.Chords()[i].start), 0.0f, 1e-3f);
        if (i > 0) {
            EXPECT_LE(middle(i - 1), d);
        }
        if (i + 1 < line.Chords().size()) {
            EXPECT_GT(middle(i), d);
        }
    }
    EXPECT_EQ(line.ChordAt(line.Length() + 50.0f), line.Chords().size() - 1);
    EXPECT_FLOAT_EQ(line.ChordStart(line.Chords().size()), line.Length());

    // A sub-path and a line rebuilt from chords lie exactly on the chords they were cut from.
    const size_t first = line.ChordAt(40.0f), last = line.ChordAt(110.0f);
    const TrackPath sub = line.SubPath(first, last);
    ASSERT_EQ(sub.Chords().size(), last - first);
    for (size_t i = 0; i < sub.Chords().size(); ++i) {
        EXPECT_NEAR(glm::length(sub.Chords()[i].start - line.Chords()[first + i].start), 0.0f, 1e-3f);
        EXPECT_NEAR(sub.Chords()[i].heading, line.Chords()[first + i].heading, 1e-5f);
    }
    const TrackPath whole = TrackPath::FromChords(line.Chords());
    EXPECT_NEAR(glm::length(whole.PoseAt(whole.Length()).position - line.PoseAt(line.Length()).position), 0.0f, 1e-3f);
    EXPECT_TRUE(TrackPath::FromChords({}).Chords().empty());
    EXPECT_TRUE(line.SubPath(5, 5).Chords().empty());
}

// A line raised by a height profile keeps its layout seen from above; each chord
// climbs from its start's height to the next one's, and poses carry the grade.
TEST(TrackRoutes, ARaisedLineClimbsChordByChordAndKeepsItsLayout) {
    const std::vector<TrackSegment> segments = {{false, 200.0f, 0.0f, 0.0f}, {true, 0.0f, 150.0f, 60.0f},
                                                {false, 300.0f, 0.0f, 0.0f}};
    const TrackPose start{Vec3(10.0f, 2.0f, -5.0f), 0.4f};
    const TrackPath flat = TrackPath::Laid(start, segments);
    const HeightProfile profile({{150.0f, 0.03f}, {450.0f, -0.02f}}, 2000.0f);
    TrackPath raised = TrackPath::Laid(start, segments);
    raised.Raise(profile);
    ASSERT_EQ(raised.Chords().size(), flat.Chords().size());
    EXPECT_TRUE(raised.Graded());
    EXPECT_FALSE(flat.Graded());
    for (size_t i = 0; i < raised.Chords().size(); ++i) {
        const TrackChord& c = raised.Chords()[i];
        const TrackChord& f = flat.Chords()[i];
        ASSERT_EQ(c.start.x, f.start.x);
        ASSERT_EQ(c.start.z, f.start.z);
        ASSERT_EQ(c.heading, f.heading);
        ASSERT_NEAR(c.start.y, 2.0f + profile.Height(raised.ChordStart(i)), 1e-4f) << "chord " << i;
        // Each chord ends where the next begins.
        if (i + 1 < raised.Chords().size()) {
            ASSERT_NEAR(c.End().y, raised.Chords()[i + 1].start.y, 1e-4f) << "chord " << i;
        }
    }
    for (float d : {50.0f, 170.0f, 300.0f, 449.0f, 600.0f}) {
        SCOPED_TRACE(d);
        const TrackPose p = raised.PoseAt(d);
        EXPECT_NEAR(p.position.y, 2.0f + profile.Height(d), 2e-3f);
        EXPECT_NEAR(p.grade, profile.Grade(d), 1e-3f);
        EXPECT_NEAR(raised.HeightAt(d), p.position.y, 1e-6f);
        // Seen from above nothing moved: the nearest point of the line is where it was.
        EXPECT_NEAR(raised.Project(flat.PoseAt(d).position), d, 1e-2f);
        // The pose points up the grade: its forward axis rises by the grade per metre across.
        const Vec3 forward = p.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(forward.y / std::sqrt(forward.x * forward.x + forward.z * forward.z), p.grade, 1e-4f);
        EXPECT_NEAR((p.Rotation() * Vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-6f) << "no roll";
    }
    // A line rebuilt from raised chords (the route to the end station) keeps their heights.
    const TrackPath rebuilt = TrackPath::FromChords(raised.Chords());
    EXPECT_NEAR(rebuilt.HeightAt(400.0f), raised.HeightAt(400.0f), 1e-3f);
    EXPECT_NEAR(rebuilt.PoseAt(400.0f).grade, raised.PoseAt(400.0f).grade, 1e-6f);
    // A flat profile changes nothing, to the bit.
    TrackPath same = TrackPath::Laid(start, segments);
    same.Raise(HeightProfile());
    EXPECT_EQ(same.Chords().back().start.y, flat.Chords().back().start.y);
    EXPECT_EQ(same.PoseAt(333.0f).Rotation(), flat.PoseAt(333.0f).Rotation());
}

// The one-search forms give, to the bit, what the separate searches give: near a
// hairpin (two legs 20 m apart, so many points lie almost as near to both), far off
// the line, outside its grid, and at radii from none to beyond the nearest chord.
TEST(TrackRoutes, TheNearestPointIsFoundInOneSearchAsInTwo) {
    const TrackPath line = TrackPath::Laid(
        TrackPose{Vec3(0.0f, 0.0f, 0.0f), 0.2f},
        {{false, 60.0f, 0.0f, 0.0f}, {true, 0.0f, 10.0f, 180.0f}, {false, 60.0f, 0.0f, 0.0f}});
    int within = 0;
    int outside = 0;
    for (float x = -30.0f; x <= 90.0f; x += 3.7f) {
        for (float z = -40.0f; z <= 40.0f; z += 2.9f) {
            const Vec3 p(x, 0.0f, z);
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << z);
            const TrackPath::Closest closest = line.ClosestTo(p);
            EXPECT_EQ(closest.along, line.Project(p));
            EXPECT_EQ(closest.distance, line.DistanceTo(p));
            for (float radius : {-1.0f, 0.0f, 0.5f, 3.0f, 9.0f, 25.0f, 200.0f}) {
                SCOPED_TRACE(radius);
                const std::optional<TrackPath::Closest> near = line.ClosestWithin(p, radius);
                ASSERT_EQ(near.has_value(), line.IsWithin(p, radius));
                if (!near) {
                    ++outside;
                    continue;
                }
                ++within;
                EXPECT_EQ(near->along, closest.along);
                EXPECT_EQ(near->distance, closest.distance);
            }
        }
    }
    EXPECT_GT(within, 500);  // both answers come up often
    EXPECT_GT(outside, 500);
    const TrackPath none = TrackPath::FromChords({});
    EXPECT_FALSE(none.ClosestWithin(Vec3(0.0f), 10.0f).has_value());
    EXPECT_EQ(none.ClosestTo(Vec3(0.0f)).distance, none.DistanceTo(Vec3(0.0f)));
}
