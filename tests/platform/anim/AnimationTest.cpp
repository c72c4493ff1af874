// The clip player component: playing at once, blending, children, events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Makes a clip with two keys that moves only x, so the expected value at time t is from + (to -
// from) * t / seconds. An empty path poses the object that carries the player; otherwise the path
// is followed down from it, as in "Body/Door".
std::shared_ptr<AnimationClip> Slide(const std::string& name, const std::string& path, float from, float to,
                                     double seconds, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name, wrap);
    clip->AddTrack(path, TrackProperty::Position, {{0.0, Vec3(from, 0, 0)}, {seconds, Vec3(to, 0, 0)}});
    return clip;
}

// Both keys of each track are equal, so the pose is the same at any time and a blend of two such
// clips depends on their weights alone.
std::shared_ptr<AnimationClip> Hold(const std::string& name, Vec3 position, Vec3 euler) {
    auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
    clip->AddTrack("", TrackProperty::Position, {{0.0, position}, {1.0, position}});
    clip->AddTrack("", TrackProperty::Rotation, {{0.0, euler}, {1.0, euler}});
    return clip;
}

/// Counts the named operations an animation event sends.
class EventCounter : public Component {
public:
    int steps = 0;
    int doneCount = 0;
    std::string lastText;
    void Step() { ++steps; }
    void Done(const std::string& text) {
        ++doneCount;
        lastText = text;
    }
    const OperationTable* Operations() const override {
        // Built once, on the first call, and then shared by all counters, so the returned pointer
        // stays valid. The names given here must match the strings the clips pass to AddEvent.
        static const OperationTable table = [] {
            auto builder = OperationTable::For<EventCounter>();
            builder.Add("Step", &EventCounter::Step).Add("Done", &EventCounter::Done);
            return std::move(builder).Build();
        }();
        return &table;
    }
};

// Fixture with the tree train / Body / Door and a player on the train. Tests move time either with
// RunSeconds, through whole engine frames, or with the player's own Advance, which takes a step of
// any length.
struct AnimationTest : ::testing::Test {
    Engine engine;
    GameObject* train = nullptr;
    GameObject* door = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        Scene& scene = *engine.Scenes().ActiveScene();
        train = scene.CreateObject("train");
        GameObject* body = scene.CreateObject("Body", train);
        door = scene.CreateObject("Door", body);
        anim = train->AddComponent<Animation>();
        // Switched off before the first frame, so a clip that a test adds later moves only once
        // the test plays it.
        anim->SetPlayAutomatically(false);
        engine.Frame(kFrame);
    }
    void RunSeconds(double seconds) {
        // Adding 1/60 again and again can land just below the goal, and without the small margin
        // that would run one frame too many. Half a second is 30 frames; other lengths are rounded
        // up to a whole frame.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine.Frame(kFrame);
    }
    float X(GameObject* g) const { return g->GetTransform().LocalPosition().x; }
};

}  // namespace

TEST_F(AnimationTest, PlayShowsTheFirstKeyAtOnceAndMovesInGameTime) {
    anim->AddClip(Slide("open", "Body/Door", 0.0f, 1.0f, 1.0));
    // The door starts away from the clip's first key, so the 0 read right after Play can only have
    // been written by Play itself, before any frame.
    door->GetTransform().SetLocalPosition(Vec3(5, 0, 0));
    ASSERT_TRUE(anim->Play("open"));
    EXPECT_EQ(X(door), 0.0f);
    RunSeconds(0.5);
    // The tolerance is a little more than the distance covered in one frame, 1/60 or about 0.017.
    EXPECT_NEAR(X(door), 0.5f, 0.02f);

    engine.Clock().SetTimeScale(0.0);
    RunSeconds(0.5);
    EXPECT_NEAR(X(door), 0.5f, 0.02f);  // a paused game holds the pose
    engine.Clock().SetTimeScale(1.0);

    // The paused half second does not count, so this brings the clip to 1.1 seconds, past its end.
    RunSeconds(0.6);
    EXPECT_EQ(X(door), 1.0f);  // the last key exactly
    EXPECT_FALSE(anim->IsPlaying());
    RunSeconds(0.2);
    EXPECT_EQ(X(door), 1.0f);  // a finished clip leaves its last pose
}

TEST_F(AnimationTest, RotationKeysInDegreesTurnTheWholeWay) {
    auto spin = std::make_shared<AnimationClip>("spin", WrapMode::Loop);
    // 0 and 360 degrees are the same orientation, so a blend between two quaternions made from
    // these keys would stand still. The quarter turns checked below show that the angles
    // themselves are interpolated.
    spin->AddTrack("", TrackProperty::Rotation, {{0.0, Vec3(0, 0, 0)}, {1.0, Vec3(0, 360, 0)}});
    anim->AddClip(spin);
    anim->Play("spin");
    struct Case {
        double at;
        Vec3 forward;
    };
    // Yaw turns +z towards +x.
    const Case cases[] = {{0.25, Vec3(1, 0, 0)}, {0.5, Vec3(0, 0, -1)}, {0.75, Vec3(-1, 0, 0)}, {1.0, Vec3(0, 0, 1)}};
    double elapsed = 0.0;
    for (const Case& c : cases) {
        // The cases hold absolute times while Advance takes a step, so the time already played is
        // subtracted.
        anim->Advance(c.at - elapsed);
        elapsed = c.at;
        const Vec3 f = train->GetTransform().Forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3) << "at " << c.at;
        EXPECT_NEAR(f.z, c.forward.z, 1e-3) << "at " << c.at;
    }
}

TEST_F(AnimationTest, CrossFadeBlendsPositionAndRotationThenStopsTheOldClip) {
    anim->AddClip(Hold("walk", Vec3(0, 0, 0), Vec3(0, 0, 0)));
    anim->AddClip(Hold("idle", Vec3(10, 2, 0), Vec3(0, 90, 0)));
    anim->Play("walk");
    anim->CrossFade("idle", 0.2);
    struct Case {
        double at;
        float x;
        float yaw;
    };
    // The weight of the new clip grows evenly over 0.2 seconds: at 0.05 it is 0.25, which gives x
    // = 0.25 * 10 = 2.5 and a yaw of 0.25 * 90 = 22.5.
    const Case cases[] = {{0.05, 2.5f, 22.5f}, {0.1, 5.0f, 45.0f}, {0.15, 7.5f, 67.5f}, {0.2, 10.0f, 90.0f}};
    double elapsed = 0.0;
    for (const Case& c : cases) {
        anim->Advance(c.at - elapsed);
        elapsed = c.at;
        EXPECT_NEAR(X(train), c.x, 1e-3) << "at " << c.at;
        // The target is (10, 2), so y stays a fifth of x throughout the fade.
        EXPECT_NEAR(train->GetTransform().LocalPosition().y, c.x / 5.0f, 1e-3) << "at " << c.at;
        // The yaw gets a wide margin because a normalised linear blend of quaternions does not
        // turn evenly: a quarter of the way to 90 degrees it gives about 21.6, not 22.5.
        EXPECT_NEAR(train->GetTransform().LocalEulerAngles().y, c.yaw, 1.5f) << "at " << c.at;  // blended as quaternions
        EXPECT_NEAR(anim->Weight("idle") + anim->Weight("walk"), 1.0f, 1e-4) << "at " << c.at;
    }
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_FALSE(anim->IsPlaying("walk"));
}

TEST_F(AnimationTest, PlayingTheClipThatPlaysGoesOnWithoutAJump) {
    // Two units in two seconds, so x equals the clip time and both can be checked against 0.5.
    anim->AddClip(Slide("walk", "", 0.0f, 2.0f, 2.0, WrapMode::Loop));
    anim->AddClip(Slide("idle", "", 7.0f, 7.0f, 1.0, WrapMode::Loop));
    anim->Play("walk");
    anim->Advance(0.5);
    anim->Play("walk");
    EXPECT_NEAR(anim->Time("walk"), 0.5, 1e-9);
    EXPECT_NEAR(X(train), 0.5f, 1e-4);
    // Switching at once to another clip and back starts the walk over.
    anim->Play("idle");
    EXPECT_EQ(X(train), 7.0f);
    anim->Play("walk");
    EXPECT_EQ(anim->Time("walk"), 0.0);
}

TEST_F(AnimationTest, UnknownClipsAndMissingChildrenAreLoggedOnce) {
    LogCapture capture;
    EXPECT_FALSE(anim->Play("dance"));
    EXPECT_FALSE(anim->CrossFade("dance", 0.2));
    // Each refused call logs its own message, unlike the missing child below, which is reported
    // once although the clip looks for it over 30 frames.
    EXPECT_EQ(capture.Count("no clip 'dance'"), 2);

    auto clip = std::make_shared<AnimationClip>("wave", WrapMode::Loop);
    clip->AddTrack("Arm", TrackProperty::Rotation, {{0.0, Vec3(0)}, {1.0, Vec3(0, 0, 90)}});
    clip->AddTrack("Body", TrackProperty::Scale, {{0.0, Vec3(1)}, {1.0, Vec3(3)}});
    anim->AddClip(clip);
    anim->Play("wave");
    RunSeconds(0.5);
    EXPECT_EQ(capture.Count("no child 'Arm'"), 1);
    // Scale runs from 1 to 3, so halfway it is 2: a track without a target does not stop the
    // others of its clip.
    EXPECT_NEAR(train->GetTransform().Find("Body")->LocalScale().x, 2.0f, 0.05f);  // the rest still plays
}

TEST_F(AnimationTest, EventsSendTheirOperationEachTimeTheirMomentPasses) {
    auto* counter = train->AddComponent<EventCounter>();
    auto loop = Slide("walk", "", 0.0f, 1.0f, 1.0, WrapMode::Loop);
    loop->AddEvent(0.5, "Step");
    auto once = Slide("open", "", 0.0f, 1.0f, 1.0);
    // This event sits on the very end of a clip that plays once, so it must still be sent in the
    // frame in which the clip finishes.
    once->AddEvent(1.0, "Done", std::string("opened"));
    anim->AddClip(loop);
    anim->AddClip(once);

    anim->Play("walk");
    RunSeconds(2.6);  // passes 0.5, 1.5 and 2.5
    EXPECT_EQ(counter->steps, 3);
    // Goes from 2.6 to 5.6 seconds in one step, passing 3.5, 4.5 and 5.5, so three more events are
    // due.
    anim->Advance(3.0);  // one long step still passes each moment
    EXPECT_EQ(counter->steps, 6);

    std::vector<std::string> ended;
    // Added before the walk is replaced, so that a wrong "ended" call for the walk would show up
    // in the list.
    anim->AddClipEndedListener([&ended](const std::string& clip) { ended.push_back(clip); });
    anim->Play("open");
    RunSeconds(1.5);
    EXPECT_EQ(ended, std::vector<std::string>{"open"});  // a clip stopped by another is not "ended"
    EXPECT_EQ(counter->doneCount, 1);
    EXPECT_EQ(counter->lastText, "opened");
    EXPECT_EQ(counter->steps, 6);  // the walk stopped
}

TEST_F(AnimationTest, PingPongPlaysBackAndForth) {
    anim->AddClip(Slide("bob", "", 0.0f, 1.0f, 1.0, WrapMode::PingPong));
    anim->Play("bob");
    // A quarter second past the far end is 1 - 0.25 = 0.75 on the way back. One second more makes
    // 2.25, which is 0.25 into the next way out.
    anim->Advance(1.25);
    EXPECT_NEAR(X(train), 0.75f, 1e-4);
    anim->Advance(1.0);
    EXPECT_NEAR(X(train), 0.25f, 1e-4);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimationTest, DisabledPlayerLeavesTheTransformAlone) {
    anim->AddClip(Slide("open", "", 0.0f, 1.0f, 1.0));
    anim->Play("open");
    RunSeconds(0.25);
    anim->SetEnabled(false);
    train->GetTransform().SetLocalPosition(Vec3(9, 0, 0));
    // Were the clip's time to run on while disabled, it would stand at 0.75 here and reach its end
    // after the next quarter second, instead of the 0.5 expected below.
    RunSeconds(0.5);
    EXPECT_EQ(X(train), 9.0f);
    anim->SetEnabled(true);
    RunSeconds(0.25);
    EXPECT_NEAR(X(train), 0.5f, 0.03f);  // it went on from where it stood
}

TEST_F(AnimationTest, PlaysItsDefaultClipByItselfAtStart) {
    // This player keeps automatic play on, unlike the fixture's. The first clip added becomes the
    // default, and the next frame starts it.
    auto* other = engine.Scenes().ActiveScene()->CreateObject("walker")->AddComponent<Animation>();
    other->AddClip(Slide("walk", "", 0.0f, 1.0f, 1.0, WrapMode::Loop));
    other->AddClip(Slide("idle", "", 0.0f, 0.0f, 1.0, WrapMode::Loop));
    EXPECT_EQ(other->DefaultClip(), "walk");
    engine.Frame(kFrame);
    EXPECT_TRUE(other->IsPlaying("walk"));
}

TEST_F(AnimationTest, BonesAreFoundAgainOnceTheyAreReplacedOrFirstMade) {
    auto clip = std::make_shared<AnimationClip>("swing", WrapMode::Loop);
    clip->AddTrack("Body/Door", TrackProperty::Position, {{0.0, Vec3(0)}, {1.0, Vec3(1, 0, 0)}});
    clip->AddTrack("Arm", TrackProperty::Position, {{0.0, Vec3(0)}, {1.0, Vec3(2, 0, 0)}});
    anim->AddClip(clip);
    anim->Play("swing");
    RunSeconds(0.25);
    EXPECT_NEAR(X(door), 0.25f, 0.02f);

    // A bone that was missing is posed once it exists.
    GameObject* arm = engine.Scenes().ActiveScene()->CreateObject("Arm", train);
    RunSeconds(0.25);
    // The clip is at 0.5 seconds and this track runs to 2, so x is 1: the new bone joins at the
    // current time and not from the first key.
    EXPECT_NEAR(X(arm), 1.0f, 0.05f);

    // A bone destroyed and made again under the same name: the new one is posed.
    engine.DestroyImmediate(*door);
    GameObject* newDoor = engine.Scenes().ActiveScene()->CreateObject("Door", &train->GetTransform().Find("Body")->GetGameObject());
    RunSeconds(0.25);
    EXPECT_NEAR(X(newDoor), 0.75f, 0.05f);
}

TEST_F(AnimationTest, ACulledFigureHoldsItsPoseWhileItsClipsRunOn) {
    auto* counter = train->AddComponent<EventCounter>();
    auto clip = Slide("walk", "Body/Door", 0.0f, 1.0f, 1.0, WrapMode::Loop);
    clip->AddEvent(0.5, "Step");
    anim->AddClip(clip);
    anim->Play("walk");
    RunSeconds(0.25);
    // Kept to compare exactly: while culled, not even a tiny change may be written.
    const float held = X(door);
    EXPECT_NEAR(held, 0.25f, 0.02f);

    anim->SetCulled(true);
    // Takes the clip from 0.25 to 0.75 seconds, over the event at 0.5, which is the one step
    // counted below.
    RunSeconds(0.5);
    EXPECT_EQ(X(door), held) << "no pose is written while nobody can see the figure";
    EXPECT_EQ(counter->steps, 1) << "its events still come when their moment passes";
    EXPECT_TRUE(anim->IsPlaying("walk"));

    anim->SetCulled(false);
    // No frame is run in between, so turning culling off has to write the pose itself.
    EXPECT_NEAR(X(door), 0.75f, 0.02f) << "the pose of the time it has reached, at once";
}
