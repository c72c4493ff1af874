/*
 * Runs tweens on real scene objects in a headless engine and checks values, callbacks and
 * lifetimes frame by frame. A tween is made through the tween system, advances when the fixture
 * steps the engine, and by default leaves the system once it ends. Several tests turn on exact
 * frame order: when a callback fires, when a waiting routine resumes, and when a new tween takes a
 * property from an older one. Times are chosen as whole numbers of 1/60 s frames, so many ends can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTestFixture.h"

using namespace engine;

namespace {

// Linear easing makes the expected value proportional to elapsed time. Auto kill keeps its
// default.
TweenParams Linear(double duration, double delay = 0.0) {
    TweenParams p;
    p.duration = duration;
    p.delay = delay;
    p.ease = Ease::Linear;
    return p;
}

/// Waits for a tween's end and records the game time it resumed at.
class Waiter final : public Component {
public:
    // Must be set before Begin, because the routine waits on whatever is stored here.
    Completion done;
    // Negative means the routine has not resumed yet, since game time here starts at 0.
    double resumedAt = -1.0;
    void Begin() { StartCoroutine(Wait()); }

private:
    Routine Wait() {
        co_await WaitFor(done);
        resumedAt = GetEngine().Clock().Time();
    }
};

}  // namespace

class TweenSystemTest : public TweenTestFixture {};

TEST_F(TweenSystemTest, MoveReachesItsTargetOnTimeAndCallsBack) {
    GameObject& g = MakeObject("mover");
    int completions = 0;
    TweenParams p = Linear(1.0);
    p.onComplete = [&] { ++completions; };
    tweens_->Move(g, Vec3(6, 0, 0), false, Axes::All, p);
    Run(0.5);
    EXPECT_NEAR(g.GetTransform().Position().x, 3.0f, 1e-4f);
    // 30 + 29 frames leave the move one frame short of its 60, so the callback must not have fired
    // yet.
    Frames(29);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(g.GetTransform().Position(), Vec3(6, 0, 0));
    EXPECT_EQ(completions, 1);
    // The finished tween has removed itself, and the extra second below shows that the callback is
    // not repeated.
    EXPECT_EQ(tweens_->Count(), 0u);
    Run(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, OneAxisMoveAndLocalMoveLeaveTheRestAlone) {
    GameObject& parent = MakeObject("parent", Vec3(100, 0, 0));
    GameObject* child = GetScene().CreateObject("child", &parent);
    child->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    // Axis 1 is y, and the true flag makes 8 a local coordinate. The parent at x = 100 then puts
    // the child at world x = 101.
    tweens_->MoveAxis(*child, 1, 8.0f, true, Linear(0.5));
    Run(0.5);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(1, 8, 3));
    EXPECT_EQ(child->GetTransform().Position(), Vec3(101, 8, 3));
}

TEST_F(TweenSystemTest, DelayHoldsTheStartAndScaleFromSetsItAtOnce) {
    GameObject& panel = MakeObject("panel");
    panel.GetTransform().SetLocalScale(Vec3(2.0f));
    // The scale of 2 the panel has now becomes the target, and 0 is written at once. Waiting for
    // the delay would show the panel at full size for half a second first.
    tweens_->ScaleFrom(panel, Vec3(0.0f), Linear(1.0, 0.5));
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(0.0f));
    Run(0.5);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(0.0f));
    // 1.0 s after the call is 0.5 s into the motion, halfway from 0 to 2.
    Run(0.5);
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    Run(0.5);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(2.0f));
}

TEST_F(TweenSystemTest, ValueTweenReportsEveryFrameAfterItsDelay) {
    GameObject& g = MakeObject("value");
    std::vector<float> seen;
    tweens_->Value(g, 1.0f, 0.0f, [&](float v) { seen.push_back(v); }, Linear(0.5, 0.25));
    Run(0.25);
    EXPECT_TRUE(seen.empty());
    Run(0.5);
    // 0.5 s is 30 frames with one call each. Index 14 is the 15th call, halfway from 1 to 0, and
    // the last call delivers the exact end value.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 0.5f, 1e-4f);
    EXPECT_EQ(seen.back(), 0.0f);
}

// The two scales multiply: x is 10 * globalScale * tweenScale * seconds / 2. For 0.5, 1 and 1 s
// that is 2.5, and a zero in either one freezes the move.
struct PaceCase {
    double globalScale;
    double tweenScale;
    double seconds;
    float expectedX;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << "time scale " << c.globalScale << ", tween scale " << c.tweenScale << ", " << c.seconds << " s";
}

class TweenPace : public TweenSystemTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(TweenPace, FollowsGameTimeAndItsOwnTimeScale) {
    const PaceCase c = GetParam();
    GameObject& g = MakeObject("paced");
    auto t = tweens_->Move(g, Vec3(10, 0, 0), false, Axes::All, Linear(2.0));
    t->SetTimeScale(c.tweenScale);
    // Scales game time and not the number of frames: Run still steps seconds * 60 of them.
    engine_.Clock().SetTimeScale(c.globalScale);
    Run(c.seconds);
    EXPECT_NEAR(g.GetTransform().Position().x, c.expectedX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, TweenPace,
                         ::testing::Values(PaceCase{1.0, 1.0, 1.0, 5.0f}, PaceCase{0.0, 1.0, 3.0, 0.0f},
                                           PaceCase{0.5, 1.0, 1.0, 2.5f}, PaceCase{1.0, 2.0, 0.5, 5.0f},
                                           PaceCase{1.0, 0.0, 3.0, 0.0f}, PaceCase{2.0, 0.5, 1.0, 5.0f}));

TEST_F(TweenSystemTest, NewTweenOverwritesTheSamePropertyOnly) {
    GameObject& g = MakeObject("contested");
    auto first = tweens_->Move(g, Vec3(10, 10, 0), false, Axes::All, Linear(1.0));
    auto scale = tweens_->ScaleTo(g, Vec3(3.0f), Linear(1.0));
    Run(0.5);
    // Starts with the first move at x = 5 and takes over x alone. Both moves end at the same
    // moment, so the final position shows which one owned each axis.
    auto second = tweens_->MoveAxis(g, 0, -10.0f, false, Linear(0.5));
    Run(0.5);
    // x now belongs to the second move; y still to the first; the scale is untouched.
    EXPECT_NEAR(g.GetTransform().Position().x, -10.0f, 1e-3f);
    EXPECT_NEAR(g.GetTransform().Position().y, 10.0f, 1e-3f);
    EXPECT_EQ(g.GetTransform().LocalScale(), Vec3(3.0f));
    // The channel mask has lost the x bit, which is how a partly overwritten tween leaves an axis
    // alone.
    EXPECT_EQ(first->Channels(), static_cast<std::uint32_t>(kChannelPositionY | kChannelPositionZ));

    auto third = tweens_->Move(g, Vec3(0, 0, 0), false, Axes::All, Linear(1.0));
    auto fourth = tweens_->Move(g, Vec3(5, 5, 5), false, Axes::All, Linear(1.0));
    // Ownership is settled as frames run. The fourth move covers every channel of the third, which
    // has nothing left to drive and dies.
    Frames(1);
    EXPECT_FALSE(third->IsAlive());
    EXPECT_TRUE(fourth->IsAlive());
}

TEST_F(TweenSystemTest, OverwritingCanBeSwitchedOff) {
    tweens_->SetAutoOverwrite(false);
    GameObject& g = MakeObject("shared");
    auto a = tweens_->Move(g, Vec3(10, 0, 0), false, Axes::All, Linear(1.0));
    auto b = tweens_->Move(g, Vec3(20, 0, 0), false, Axes::All, Linear(1.0));
    Frames(2);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_TRUE(b->IsAlive());
}

TEST_F(TweenSystemTest, PausePlayAndKillActOnOneObjectsTweens) {
    GameObject& a = MakeObject("a");
    GameObject& b = MakeObject("b");
    tweens_->Move(a, Vec3(10, 0, 0), false, Axes::All, Linear(1.0));
    tweens_->ScaleTo(a, Vec3(2.0f), Linear(1.0));
    tweens_->Move(b, Vec3(10, 0, 0), false, Axes::All, Linear(1.0));
    // The returned count covers the move and the scale of a, but not the move of b.
    EXPECT_EQ(tweens_->Pause(a), 2);
    Run(0.5);
    EXPECT_EQ(a.GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(b.GetTransform().Position().x, 5.0f, 1e-3f);
    for (const auto& t : tweens_->TweensOf(a)) EXPECT_TRUE(t->IsPaused());
    EXPECT_EQ(tweens_->Play(a), 2);
    Run(0.5);
    // Play resumes from where the pause held it: 0.5 s of actual running gives x = 5, although 1.0
    // s has passed.
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(tweens_->IsTweening(a));
    EXPECT_EQ(tweens_->Kill(a), 2);
    EXPECT_FALSE(tweens_->IsTweening(a));
    Run(0.5);
    // Kill leaves the object where it was, without jumping to the target.
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_EQ(b.GetTransform().Position().x, 10.0f);
}

TEST_F(TweenSystemTest, TweensDieWithTheirObjectOrOwner) {
    GameObject& g = MakeObject("doomed");
    GameObject& h = MakeObject("kept");
    auto* owner = h.AddComponent<Waiter>();
    int calls = 0;
    tweens_->Value(g, 0.0f, 1.0f, [&](float) { ++calls; }, Linear(1.0));
    TweenParams owned = Linear(1.0);
    // The owner sits on another object than g and is destroyed without its GameObject, so this
    // tween has to end because of its owner alone.
    owned.owner = owner;
    tweens_->Value(h, 0.0f, 1.0f, [&](float) { ++calls; }, owned);
    Frames(1);
    EXPECT_EQ(calls, 2);
    engine_.Destroy(g);
    engine_.Destroy(*owner);
    Frames(3);
    // Still one call per tween from the single frame before the destruction: no callback may run
    // once its object or owner is gone.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tweens_->Count(), 0u);
}

TEST_F(TweenSystemTest, RoutineWaitingForATweenResumesTheFrameAfterItEnds) {
    GameObject& g = MakeObject("waiter");
    auto* w = g.AddComponent<Waiter>();
    auto t = tweens_->Move(g, Vec3(1, 0, 0), false, Axes::All, Linear(0.5));
    w->done = t->WaitForCompletion();
    w->Begin();
    Run(0.5);
    // The tween ended in frame 30, but the routine has not run again yet. It resumes in frame 31,
    // at 31/60 s, so code after a co_await sees the result one frame late.
    EXPECT_LT(w->resumedAt, 0.0);
    Frames(1);
    EXPECT_NEAR(w->resumedAt, 0.5 + 1.0 / 60.0, 1e-6);
}

TEST_F(TweenSystemTest, KeptTweenRestartsAndKilledTweenNeverCompletes) {
    GameObject& g = MakeObject("kept");
    TweenParams p = Linear(0.5);
    p.autoKill = false;
    int completions = 0;
    p.onComplete = [&] { ++completions; };
    auto t = tweens_->Move(g, Vec3(4, 0, 0), false, Axes::All, p);
    Run(0.5);
    EXPECT_TRUE(t->IsComplete());
    // Without auto kill a finished tween stays alive and can be restarted.
    EXPECT_TRUE(t->IsAlive());
    Completion first = t->WaitForCompletion();
    // Asking after the end gives a completion that is already done, so a late waiter does not
    // hang.
    EXPECT_TRUE(first->IsDone());
    t->Restart();
    // A completion belongs to one run. After Restart a new one has to be fetched, because the
    // first stays done.
    Completion second = t->WaitForCompletion();
    EXPECT_FALSE(second->IsDone());
    Run(0.25);
    t->Kill();
    Run(1.0);
    EXPECT_EQ(completions, 1);
    // Kill is not an end: the callback count stays at 1 and the second completion stays open.
    EXPECT_FALSE(second->IsDone());
}

TEST_F(TweenSystemTest, TweenMadeInACompletionCallbackStartsNextFrame) {
    GameObject& g = MakeObject("chain");
    TweenParams p = Linear(0.5);
    p.onComplete = [&] { tweens_->Move(g, Vec3(0, 0, 0), false, Axes::All, Linear(0.5)); };
    tweens_->Move(g, Vec3(3, 0, 0), false, Axes::All, p);
    Run(0.5);
    // Exactly 3 shows that the move made in the callback was not advanced in the frame that
    // created it.
    EXPECT_EQ(g.GetTransform().Position().x, 3.0f);
    // The finished tween is gone and the one from its callback is counted.
    EXPECT_EQ(tweens_->Count(), 1u);
    Run(0.5);
    EXPECT_NEAR(g.GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(TweenSystemTest, DelayedMovesOnOnePropertyTakeTurnsWhenStartedTogether) {
    // A panel slides in, rests and slides out: both moves are made at once, and the
    // later one only takes the property over when its own delay has run out.
    GameObject& panel = MakeObject("panel", Vec3(4, 1300, 2));
    // Slide in runs from 0.2 to 2.2 s and slide out from 2.4 to 4.4 s, leaving a rest of 0.2 s.
    // The checks fall at 1.2, 2.3, 3.4 and 4.4 s.
    TweenParams in = Linear(2.0, 0.2);
    in.ease = Ease::InOutExpo;
    TweenParams out = Linear(2.0, 2.4);
    out.ease = Ease::InOutExpo;
    auto slideIn = tweens_->MoveAxis(panel, 1, 95.0f, false, in);
    auto slideOut = tweens_->MoveAxis(panel, 1, 1300.0f, false, out);
    Run(1.2);
    // InOutExpo is steepest at its middle, where one frame moves the panel by about 65 units, so a
    // tolerance of 1 also catches timing that is a single frame off.
    EXPECT_NEAR(panel.GetTransform().Position().y, (1300.0f + 95.0f) / 2.0f, 1.0f);
    Run(1.1);
    EXPECT_EQ(panel.GetTransform().Position(), Vec3(4, 95, 2));
    EXPECT_TRUE(slideOut->IsAlive());
    Run(1.1);
    // The midpoint is right only if slide out reads its start value, 95, when its delay ends. Read
    // at creation, it would be 1300 and the panel would not slide.
    EXPECT_NEAR(panel.GetTransform().Position().y, (1300.0f + 95.0f) / 2.0f, 1.0f);
    Run(1.0);
    EXPECT_EQ(panel.GetTransform().Position(), Vec3(4, 1300, 2));
    EXPECT_EQ(tweens_->Count(), 0u);
}
