// The ready-made clips on a door and a walking figure.

#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

struct ClipLibraryTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;

    void SetUp() override {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        scene = engine.Scenes().ActiveScene();
    }
    // Turns an angle above 180 into its negative equivalent, so a swing backwards compares as a
    // negative number: 330 becomes -30. The object at the path must exist below the root before
    // this is called.
    float PitchOf(GameObject& root, const char* path) const {
        float x = root.GetTransform().Find(path)->LocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

}  // namespace

TEST_F(ClipLibraryTest, DoorPanelsSlideOpenAndClosedEasing) {
    GameObject* coach = scene->CreateObject("coach");
    GameObject* left = scene->CreateObject("Left", coach);
    GameObject* right = scene->CreateObject("Right", coach);
    // Each panel gives the child's name, its closed position and its open position. The two slide
    // 0.8 apart in opposite directions, so a swapped name or sign shows up.
    const std::vector<ClipLibrary::DoorPanel> panels{{"Left", Vec3(0), Vec3(-0.8f, 0, 0)},
                                                     {"Right", Vec3(0), Vec3(0.8f, 0, 0)}};
    auto* animator = coach->AddComponent<Animator>();
    animator->AddState({"closed", nullptr});
    animator->AddState({"open", ClipLibrary::DoorOpen(panels, 1.0)});
    animator->AddState({"close", ClipLibrary::DoorClose(panels, 1.0)});

    animator->SetTrigger("open");
    // Advance moves the animator directly without engine frames, so the times are exact and the
    // checks can be tighter than one frame's movement.
    animator->Advance(0.1);
    // Linear movement would have reached a tenth of -0.8, that is -0.08.
    EXPECT_GT(left->GetTransform().LocalPosition().x, -0.08f);  // eases out of closed: slower than linear
    animator->Advance(0.4);
    // At 0.5 of 1.0 seconds the easing has covered exactly half the way, so it is symmetric about
    // the middle.
    EXPECT_NEAR(left->GetTransform().LocalPosition().x, -0.4f, 1e-4);
    EXPECT_NEAR(right->GetTransform().LocalPosition().x, 0.4f, 1e-4);
    // Runs to 1.1 seconds, past the end; the panel must stop exactly on its open position and not
    // overshoot.
    animator->Advance(0.6);
    EXPECT_EQ(left->GetTransform().LocalPosition(), Vec3(-0.8f, 0, 0));
    animator->SetTrigger("close");
    animator->Advance(1.0);
    EXPECT_EQ(right->GetTransform().LocalPosition(), Vec3(0));
}

TEST_F(ClipLibraryTest, WalkSwingsLimbsInOppositionAndLoopsSeamlesslyThenIdleRestsThem) {
    GameObject* walker = scene->CreateObject("walker");
    // The names match those put in the rig below, which is how the clips find the limbs.
    for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Body"}) scene->CreateObject(part, walker);
    ClipLibrary::WalkRig rig;
    rig.leftLeg = "LegL";
    rig.rightLeg = "LegR";
    rig.leftArm = "ArmL";
    rig.rightArm = "ArmR";
    rig.body = "Body";
    // The body's bobbing is measured from this rest height of 1, so the heights checked below are
    // 1 plus the bob.
    rig.bodyRest = Vec3(0, 1, 0);
    auto* anim = walker->AddComponent<Animation>();
    anim->AddClip(ClipLibrary::Walk(rig));
    anim->AddClip(ClipLibrary::Idle(rig));

    anim->Play("walk");
    const float startLeft = PitchOf(*walker, "LegL");
    // The stride begins at full swing, not at rest: left leg forward by legSwing, right leg and
    // left arm at the opposite end. No Advance has run yet, so Play itself sets the first pose.
    EXPECT_NEAR(startLeft, rig.legSwing, 0.01f);
    EXPECT_NEAR(PitchOf(*walker, "LegR"), -rig.legSwing, 0.01f);
    EXPECT_NEAR(PitchOf(*walker, "ArmL"), -rig.armSwing, 0.01f);

    anim->Advance(rig.stride / 4);
    // A quarter of the way through the stride the body stands 0.04 above its rest height.
    EXPECT_NEAR(walker->GetTransform().Find("Body")->LocalPosition().y, 1.04f, 1e-4);
    anim->Advance(rig.stride / 4);
    // Two quarters make half a stride, where the legs have traded places.
    EXPECT_NEAR(PitchOf(*walker, "LegL"), -rig.legSwing, 0.01f);
    EXPECT_NEAR(PitchOf(*walker, "LegR"), rig.legSwing, 0.01f);
    anim->Advance(rig.stride / 2);
    EXPECT_NEAR(PitchOf(*walker, "LegL"), startLeft, 0.01f);  // one stride: back where it began
    EXPECT_NEAR(walker->GetTransform().Find("Body")->LocalPosition().y, 1.0f, 1e-4);

    anim->Play("idle");
    // Checked straight after Play with no time passed, so idle must write every limb angle at
    // once; the limbs were at full swing just before.
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) EXPECT_NEAR(PitchOf(*walker, limb), 0.0f, 0.01f) << limb;
}

TEST_F(ClipLibraryTest, PulseGrowsAndShrinksTheObject) {
    GameObject* button = scene->CreateObject("day3");
    auto* anim = button->AddComponent<Animation>();
    anim->AddClip(ClipLibrary::Pulse(1.2f, 1.0));
    anim->Play("pulse");
    // The pulse peaks at half its length and is back at normal size at the end, so a repeated
    // pulse would leave no lasting change in scale.
    anim->Advance(0.5);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.2f, 1e-4);
    anim->Advance(0.5);
    EXPECT_NEAR(button->GetTransform().LocalScale().y, 1.0f, 1e-4);
}
