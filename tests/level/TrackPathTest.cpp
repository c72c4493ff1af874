// A track's centre line: segments laid as chords, the chord at a distance, and
// sub-paths and lines rebuilt from chords that lie on the line they came from.

#include <gtest/gtest.h>

#include <vector>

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
