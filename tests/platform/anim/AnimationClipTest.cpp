// Keyframe interpolation and clip time under each wrap mode.

#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"

using namespace engine;

namespace {

// Checks how a track turns a time into a value and how a clip turns play time into a time within
// itself. This helper builds one track with keys at 0, 1 and 3 seconds and returns a copy, since
// the clip holding it ends with the call. The uneven spans, 1 and 2 seconds, show that progress is
// measured within the current span. Most cases sit in tables, with the mode and time in the
// failure message to tell the rows apart.
AnimationTrack Track(Interpolation interpolation) {
    AnimationClip clip("c");
    // Given out of order: tracks sort their keys.
    clip.AddTrack("", TrackProperty::Position, {{3.0, Vec3(30, -3, 0)}, {0.0, Vec3(0, 0, 0)}, {1.0, Vec3(10, -1, 0)}},
                  interpolation);
    return clip.Tracks().front();
}

}  // namespace

TEST(AnimationTrack, InterpolatesBetweenKeysAndHoldsOutside) {
    struct Case {
        Interpolation interpolation;
        double time;
        float x;
    };
    // EaseInOut follows 3t² - 2t³ within a span. At 0.25 that is 0.15625, times 10 gives 1.5625.
    // At 1.5 the second span is also a quarter done, so 10 + 20 × 0.15625 = 13.125. Step holds the
    // earlier key right up to the next, so 2.99 still gives 10.
    const Case cases[] = {
        {Interpolation::Linear, -1.0, 0.0f},   {Interpolation::Linear, 0.0, 0.0f},
        {Interpolation::Linear, 0.5, 5.0f},    {Interpolation::Linear, 1.0, 10.0f},
        {Interpolation::Linear, 2.0, 20.0f},   {Interpolation::Linear, 3.0, 30.0f},
        {Interpolation::Linear, 9.0, 30.0f},   {Interpolation::Step, 0.5, 0.0f},
        {Interpolation::Step, 1.0, 10.0f},     {Interpolation::Step, 2.99, 10.0f},
        {Interpolation::Step, 3.0, 30.0f},     {Interpolation::EaseInOut, 0.25, 1.5625f},
        {Interpolation::EaseInOut, 0.5, 5.0f}, {Interpolation::EaseInOut, 1.5, 13.125f},
        {Interpolation::EaseInOut, 2.0, 20.0f},
    };
    for (const Case& c : cases) {
        const Vec3 v = Track(c.interpolation).Evaluate(c.time);
        EXPECT_NEAR(v.x, c.x, 1e-4) << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
        EXPECT_NEAR(v.y, -c.x / 10.0f, 1e-4) << "every axis follows";
    }
}

TEST(AnimationTrack, SingleKeyAndCoincidentKeys) {
    AnimationClip clip("c");
    // One key leaves no span to interpolate over, so its value holds both before and after its
    // time.
    clip.AddTrack("", TrackProperty::Scale, {{0.5, Vec3(2)}});
    // Sorting must keep the given order of the two keys at 1.0; swapped, the track would climb to
    // 5 and then drop to 1.
    clip.AddTrack("", TrackProperty::Position, {{0.0, Vec3(0)}, {1.0, Vec3(1)}, {1.0, Vec3(5)}, {2.0, Vec3(5)}});
    EXPECT_EQ(clip.Tracks()[0].Evaluate(0.0), Vec3(2));
    EXPECT_EQ(clip.Tracks()[0].Evaluate(7.0), Vec3(2));
    // Two keys at one time make a jump: before it the first, from it the second.
    EXPECT_NEAR(clip.Tracks()[1].Evaluate(0.999).x, 1.0f, 0.01f);
    EXPECT_EQ(clip.Tracks()[1].Evaluate(1.0).x, 5.0f);
}

TEST(AnimationClip, ClipTimeFollowsTheWrapMode) {
    struct Case {
        WrapMode wrap;
        double playTime;
        double clipTime;
        bool finished;
    };
    // The clip is 2 seconds long. Loop takes the remainder, so 5.5 gives 1.5. PingPong repeats
    // every 4 seconds and runs back in the second half: 2.5 gives 4 - 2.5 = 1.5, and 4.5 gives
    // 0.5. Once is finished at exactly 2.0, while ClampForever holds the end without finishing.
    const Case cases[] = {
        {WrapMode::Once, 1.0, 1.0, false},         {WrapMode::Once, 2.0, 2.0, true},
        {WrapMode::Once, 3.0, 2.0, true},          {WrapMode::Loop, 1.0, 1.0, false},
        {WrapMode::Loop, 2.0, 0.0, false},         {WrapMode::Loop, 5.5, 1.5, false},
        {WrapMode::PingPong, 1.0, 1.0, false},     {WrapMode::PingPong, 2.5, 1.5, false},
        {WrapMode::PingPong, 4.0, 0.0, false},     {WrapMode::PingPong, 4.5, 0.5, false},
        {WrapMode::ClampForever, 9.0, 2.0, false},
    };
    for (const Case& c : cases) {
        AnimationClip clip("c", c.wrap);
        clip.AddTrack("", TrackProperty::Position, {{0.0, Vec3(0)}, {2.0, Vec3(1)}});
        EXPECT_NEAR(clip.ClipTime(c.playTime), c.clipTime, 1e-9) << "wrap " << static_cast<int>(c.wrap) << " at "
                                                                 << c.playTime;
        EXPECT_EQ(clip.IsFinished(c.playTime), c.finished) << "wrap " << static_cast<int>(c.wrap) << " at "
                                                           << c.playTime;
    }
}

TEST(AnimationClip, LengthIsTheLatestKeyUnlessSet) {
    AnimationClip clip("c");
    EXPECT_EQ(clip.Length(), 0.0);
    clip.AddTrack("a", TrackProperty::Position, {{0.0, Vec3(0)}, {1.5, Vec3(1)}});
    clip.AddTrack("b", TrackProperty::Scale, {{0.2, Vec3(1)}, {0.8, Vec3(2)}});
    // Events do not count towards the length: it stays at 1.5, the latest key of both tracks.
    clip.AddEvent(4.0, "Late");
    EXPECT_EQ(clip.Length(), 1.5);
    // A length set by hand replaces the one taken from the keys.
    clip.SetLength(2.5);
    EXPECT_EQ(clip.Length(), 2.5);
}
