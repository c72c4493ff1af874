// A run's recording as stored: every change of the controls and the way come
// back from the text exactly as they were written (the lever to the bit), a text
// that is damaged or out of range is refused whole, and the way answers where
// the ghost stands at a step and when it reached a place.

#include <gtest/gtest.h>

#include <string>

#include "level/RunRecording.h"

using namespace game;

namespace {

// Builds one sample recording that the text tests share: it is encoded, decoded and compared, or
// its text is altered at one place or cut short and must then be refused. The damage table and the
// one-line test look for literal pieces of the sample's text, so a changed value here may need a
// matching change there. The way test doesn't use the sample; it fills a short way by hand so that
// the interpolated answers can be checked by eye.
RunRecording Sample() {
    RunRecording r;
    r.level = 4;
    r.train = 2;
    r.steps = 5012;
    r.milliseconds = 100240;
    r.stars = 3;
    r.stopOffset = -0.41234567f;
    r.sceneHash = 0x0123456789abcdefull;
    r.trainHash = 0xfedcba9876543210ull;
    ControlState s;
    r.inputs.push_back({{0, 0, false}, s});
    // The same state is carried on and copied into each input, so an entry holds the full controls
    // at that moment, while the text names just the fields that differ from the entry before.
    s.lever = 0.69999999f;
    r.inputs.push_back({{0, 0, true}, s});
    s.brake = true;
    s.lever = 0.0f;
    r.inputs.push_back({{120, 0, false}, s});
    s.gear = 3;
    s.turn = -1;
    r.inputs.push_back({{120, 1, false}, s});
    s.camera = 2;
    s.doorOpenings = 1;
    s.doorClosings = 2;
    s.turn = 1;
    s.brake = false;
    r.inputs.push_back({{4000, 0, true}, s});
    r.way = {12.0f, 12.3f, 13.1f, 15.0f, 15.0f, 14.6f, 18.2f};
    return r;
}

TEST(RunRecordingText, ComesBackAsItWasWritten) {
    const RunRecording r = Sample();
    const std::string text = r.Encode();
    const std::optional<RunRecording> back = RunRecording::Decode(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->train, r.train);
    EXPECT_EQ(back->steps, r.steps);
    EXPECT_EQ(back->milliseconds, r.milliseconds);
    EXPECT_EQ(back->stars, r.stars);
    EXPECT_EQ(back->stopOffset, r.stopOffset);
    EXPECT_EQ(back->sceneHash, r.sceneHash);
    EXPECT_EQ(back->trainHash, r.trainHash);
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (size_t i = 0; i < r.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->inputs[i].at, r.inputs[i].at);
        EXPECT_TRUE(back->inputs[i].state == r.inputs[i].state);
    }
    ASSERT_EQ(back->way.size(), r.way.size());
    // The way may lose a little to rounding in the text, whereas the fields above must come back
    // equal.
    for (size_t i = 0; i < r.way.size(); ++i) EXPECT_NEAR(back->way[i], r.way[i], 0.051f) << i;
    // Encoding the decoded recording again shows that this rounding happens once and doesn't add
    // up.
    EXPECT_EQ(back->Encode(), text) << "a decoded recording writes the same text";
}

TEST(RunRecordingText, WritesOnlyWhatChangedOnOneLine) {
    const std::string text = Sample().Encode();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("|120 v0 b1|"), std::string::npos) << text;
    // The step is written as the distance from the entry before: both entries are at step 120, so
    // the second one starts with 0, and /1 is its second stamp number.
    EXPECT_NE(text.find("|0/1 g3 t-1|"), std::string::npos) << text;
}

struct Damage {
    const char* name;
    const char* from;
    const char* to;
};

class RunRecordingDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(RunRecordingDamaged, IsRefusedWhole) {
    std::string text = Sample().Encode();
    const size_t at = text.find(GetParam().from);
    // Without this check a piece that is no longer in the text would go unnoticed as the cause,
    // because replacing at npos throws.
    ASSERT_NE(at, std::string::npos) << GetParam().from << " in " << text;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    EXPECT_FALSE(RunRecording::Decode(text).has_value()) << text;
}

// Each entry spoils one place. AStampGoingBack drops the /1, which leaves the stamp equal to that
// of the entry before, so an equal stamp is refused too.
const Damage kDamages[] = {
    {"AnotherFormat", "copperwhistle-run 1", "copperwhistle-run 2"},
    {"ALeverPastFull", "v0.699999988", "v1.5"},
    {"ALeverThatIsNoNumber", "v0.699999988", "vnan"},
    {"AnUnknownField", " b1", " q1"},
    {"AGearOutOfRange", " g3", " g4"},
    {"ATurnOutOfRange", " t-1", " t-2"},
    {"AStampGoingBack", "|0/1 g3", "|0 g3"},
    {"ALineWithNoField", "|0/1 g3 t-1|", "|0/1|"},
    {"MoreInputsThanLines", "inputs 5", "inputs 6"},
    {"FewerWayPointsThanSaid", "way 7", "way 8"},
    {"MoreWayPointsThanSaid", "way 7", "way 6"},
    {"AHugeCount", "inputs 5", "inputs 999999999"},
    {"ACutHash", "scene 0123456789abcdef", "scene 0123456789abcdefff"},
    {"TrailingWords", "train 2 steps", "train 2 x steps"},
    {"ANegativeStep", "|120 v0", "|-1 v0"},
    {"AChangeThatChangesNothing", "|0/1 g3 t-1|", "|0/1 g0|"},
};

INSTANTIATE_TEST_SUITE_P(Texts, RunRecordingDamaged, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(RunRecordingText, AnEmptyOrCutTextIsRefused) {
    EXPECT_FALSE(RunRecording::Decode("").has_value());
    const std::string text = Sample().Encode();
    // The last cut takes off just four characters, so a text that is almost complete must be
    // refused as well.
    for (const size_t cut : {text.size() / 3, text.size() / 2, text.size() - 4}) {
        EXPECT_FALSE(RunRecording::Decode(text.substr(0, cut)).has_value()) << cut;
    }
}

TEST(RunRecordingWay, TellsWhereTheGhostStandsAndWhenItPassed) {
    RunRecording r;
    r.way = {0.0f, 10.0f, 30.0f, 30.0f, 60.0f};  // every 10 steps
    EXPECT_FLOAT_EQ(r.FrontAt(0.0), 0.0f);
    EXPECT_FLOAT_EQ(r.FrontAt(5.0), 5.0f);
    // Step 15 lies halfway between the points 10 and 30, hence 20.
    EXPECT_FLOAT_EQ(r.FrontAt(15.0), 20.0f);
    EXPECT_FLOAT_EQ(r.FrontAt(25.0), 30.0f) << "standing";
    EXPECT_FLOAT_EQ(r.FrontAt(400.0), 60.0f) << "after the end it stays at the last point";
    ASSERT_TRUE(r.StepAt(20.0f).has_value());
    EXPECT_DOUBLE_EQ(*r.StepAt(20.0f), 15.0);
    EXPECT_DOUBLE_EQ(*r.StepAt(30.0f), 20.0) << "the first time it got there";
    // 45 lies halfway between 30 at step 30 and 60 at step 40, hence step 35.
    EXPECT_DOUBLE_EQ(*r.StepAt(45.0f), 35.0);
    EXPECT_FALSE(r.StepAt(61.0f).has_value()) << "it never got that far";
    EXPECT_FLOAT_EQ(RunRecording{}.FrontAt(10.0), 0.0f);
}

}  // namespace
