// The animation controller: triggers entering states, clips that end and lead
// on, listeners, blending into a state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Each engine step in these tests lasts this long, so half a second of play is 30 calls of Frame
// and a timing can be off by up to one step, about 0.017 seconds.
constexpr double kFrame = 1.0 / 60.0;

// The track finds its target by the name "Door", which must match the child made in SetUp. With
// keys at 0 and 1 second, a clip from 0 to 1 puts the door's x equal to the seconds played, which
// is what the position checks below count on.
std::shared_ptr<AnimationClip> DoorClip(const std::string& name, float from, float to, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name, wrap);
    clip->AddTrack("Door", TrackProperty::Position, {{0.0, Vec3(from, 0, 0)}, {1.0, Vec3(to, 0, 0)}});
    return clip;
}

/// A train whose door slides open and closed, as the driving levels use it.
struct AnimatorTest : ::testing::Test {
    Engine engine;
    GameObject* train = nullptr;
    GameObject* door = nullptr;
    Animator* animator = nullptr;
    // Holds one entry per ended clip, in the order heard: the state the listener was told about,
    // then the state that was current at that moment.
    std::vector<std::string> ended;

    void SetUp() override {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        Scene& scene = *engine.Scenes().ActiveScene();
        train = scene.CreateObject("train");
        door = scene.CreateObject("Door", train);
        animator = train->AddComponent<Animator>();
        // The first state added is the one the animator starts in, so "closed" has to stay at the
        // top. A state with no clip counts as not playing. The third value names the state that
        // follows when the clip ends: "open" leads to "opened" and "close" back to "closed".
        animator->AddState({"closed", nullptr});
        animator->AddState({"open", DoorClip("open", 0.0f, 1.0f), "opened"});
        animator->AddState({"opened", nullptr});
        animator->AddState({"close", DoorClip("close", 1.0f, 0.0f), "closed"});
        // Writing down CurrentState during the call is what lets a test tell whether listeners run
        // before or after the move to the next state.
        animator->AddClipEndedListener([this](const std::string& state) {
            ended.push_back(state + " in " + animator->CurrentState());
        });
        // One frame lets the animator start, so each test begins in "closed" and not in an
        // animator that has yet to enter a state.
        engine.Frame(kFrame);
    }
    void RunSeconds(double seconds) {
        // The small slack absorbs rounding in the repeated additions. Without it, a sum landing a
        // hair below the target would run one frame too many.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine.Frame(kFrame);
    }
    float DoorX() const { return door->GetTransform().LocalPosition().x; }
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_EQ(animator->CurrentState(), "closed");
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, TriggersPlayTheirClipsAndEndedClipsLeadOn) {
    animator->SetTrigger("open");
    EXPECT_EQ(animator->CurrentState(), "open");
    EXPECT_TRUE(animator->IsPlaying());
    RunSeconds(0.5);
    // The clip moves one unit per second, so half a second gives 0.5; the tolerance is slightly
    // wider than one frame's movement.
    EXPECT_NEAR(DoorX(), 0.5f, 0.02f);
    // This brings the total to 1.1 seconds, past the end of the one-second clip.
    RunSeconds(0.6);
    EXPECT_EQ(animator->CurrentState(), "opened");
    EXPECT_EQ(DoorX(), 1.0f);
    EXPECT_EQ(ended, (std::vector<std::string>{"open in open"}));  // heard before moving on

    RunSeconds(1.0);
    EXPECT_EQ(DoorX(), 1.0f);  // the opened state keeps the pose
    animator->SetTrigger("close");
    RunSeconds(1.1);
    EXPECT_EQ(animator->CurrentState(), "closed");
    EXPECT_EQ(DoorX(), 0.0f);
    EXPECT_EQ(ended, (std::vector<std::string>{"open in open", "close in close"}));
}

TEST_F(AnimatorTest, TriggeringTheCurrentStateStartsItOver) {
    animator->SetTrigger("open");
    RunSeconds(0.6);
    animator->SetTrigger("open");
    // No frame has run since the trigger, so the trigger itself must put the door back at the
    // clip's first key.
    EXPECT_EQ(DoorX(), 0.0f);
    EXPECT_NEAR(animator->StateTime(), 0.0, 1e-9);
    // The two runs add up to 1.2 seconds, longer than the clip. Only a state time reset by the
    // second trigger (now 0.6) keeps the state from ending.
    RunSeconds(0.6);
    EXPECT_EQ(animator->CurrentState(), "open");  // not ended: it started again
    EXPECT_TRUE(ended.empty());
}

TEST_F(AnimatorTest, TriggerNamesCanDifferFromStateNames) {
    animator->AddState({"Walking", DoorClip("walkcycle", 0.0f, 2.0f, WrapMode::Loop)});
    // "open" and "close" work above without this call because a state's own name serves as its
    // trigger; AddTrigger adds another name for a state.
    animator->AddTrigger("walk", "Walking");
    animator->SetTrigger("walk");
    EXPECT_TRUE(animator->IsInState("Walking"));
    RunSeconds(3.0);
    EXPECT_TRUE(animator->IsPlaying());  // a looping state never ends
    EXPECT_TRUE(ended.empty());
}

TEST_F(AnimatorTest, UnknownTriggerIsLoggedAndChangesNothing) {
    animator->SetTrigger("open");
    // The capture starts after the valid trigger, so the count covers just the unknown one.
    LogCapture capture;
    animator->SetTrigger("jump");
    EXPECT_EQ(capture.Count("'jump'"), 1);
    EXPECT_EQ(animator->CurrentState(), "open");
    // Play reports an unknown state through its return value.
    EXPECT_FALSE(animator->Play("fly"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStillAndGoesOnWhenEnabled) {
    animator->SetTrigger("open");
    RunSeconds(0.25);
    animator->SetEnabled(false);
    RunSeconds(2.0);
    EXPECT_NEAR(DoorX(), 0.25f, 0.02f);
    EXPECT_EQ(animator->CurrentState(), "open");
    animator->SetEnabled(true);
    // Time spent disabled does not count: 0.25 seconds before plus 1.0 now passes the clip's end,
    // while the 2.0 seconds in between moved nothing.
    RunSeconds(1.0);
    EXPECT_EQ(animator->CurrentState(), "opened");
}

TEST_F(AnimatorTest, StateWithFadeInBlendsFromThePreviousPose) {
    // The open clip has ended, so only the slam state pulls: over its fade the
    // door moves from where it stands (open, 1) towards the slam pose (0).
    animator->AddState({"slam", DoorClip("slam", 0.0f, 0.0f, WrapMode::ClampForever), "", 0.5});
    // The empty third value means no following state, and 0.5 is the fade in seconds. ClampForever
    // keeps the state from ending, so "slam" is still current at the end of the test.
    animator->SetTrigger("open");
    RunSeconds(1.1);
    ASSERT_EQ(DoorX(), 1.0f);
    animator->SetTrigger("slam");
    EXPECT_EQ(DoorX(), 1.0f);  // no jump
    // This is a fifth of the way through the fade, so the door must have left 1 but still be
    // nearer to it than to 0. The bounds are wide enough not to depend on the exact curve of the
    // blend.
    RunSeconds(0.1);
    EXPECT_GT(DoorX(), 0.5f);
    EXPECT_LT(DoorX(), 1.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(DoorX(), 0.0f, 1e-4);
    EXPECT_EQ(animator->CurrentState(), "slam");
}

// Uses its own engine because the fixture's SetUp already runs a frame, after which the animator
// has started. Here the trigger comes before the first frame, and starting must not put "idle",
// the first state added, back in its place.
TEST(AnimatorStart, ATriggerBeforeStartWinsOverTheDefaultState) {
    Engine engine;
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadScene("Test");
    auto* a = engine.Scenes().ActiveScene()->CreateObject("walker")->AddComponent<Animator>();
    a->AddState({"idle", nullptr});
    a->AddState({"walk", nullptr});
    a->SetTrigger("walk");
    engine.Frame(kFrame);
    EXPECT_EQ(a->CurrentState(), "walk");
}
