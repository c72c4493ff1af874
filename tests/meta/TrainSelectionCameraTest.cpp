// The garage camera (turn, pull, touch zone, drag step and its limits, the end
// of a touch, a frozen game), the exhibits' front-view points and the turntable.

#include <gtest/gtest.h>

#include <string>

#include "meta/CenterBaseRotation.h"
#include "meta/GarageFixture.h"

namespace {

using engine::TouchAction;
using engine::Vec2;
using engine::Vec3;
using garage_test::GarageFixture;
using game::TrainSelectionCamera;

class GarageCamera : public GarageFixture {
protected:
    void SetUp() override {
        Open();
        // The garage opens with dragging off, so without this call the drags below would move
        // nothing.
        garage_->enableCameraTouched();
    }
    /// A finger goes down at `from`, moves to `to` in one step, and lifts there.
    void Drag(Vec2 from, Vec2 to) {
        // The three events share one touch id, which makes them one finger, and each gets its own
        // frame so that the camera sees the phases one after another.
        input_->InjectTouch(10, TouchAction::Down, from);
        Frames(1);
        input_->InjectTouch(10, TouchAction::Move, to);
        Frames(1);
        input_->InjectTouch(10, TouchAction::Up, to);
        Frames(1);
    }
    // The anchor is the object the camera is pulled towards. A drag moves that object and not the
    // camera itself, and its local position is what the limits apply to.
    Vec3 Anchor() const { return camera_->_Target->GetTransform().LocalPosition(); }
};

TEST_F(GarageCamera, TheTouchZoneLeavesOutTheOuterEighthAndTenth) {
    // The four values fit a screen of 1280 x 720: 1280 / 8 = 160 and 1280 - 160 = 1120 across, 720
    // / 10 = 72 and 720 - 72 = 648 up.
    EXPECT_FLOAT_EQ(camera_->xTouchLowerPos, 160.0f);
    EXPECT_FLOAT_EQ(camera_->xTouchHigherPos, 1120.0f);
    EXPECT_FLOAT_EQ(camera_->yTouchLowerPos, 72.0f);
    EXPECT_FLOAT_EQ(camera_->yTouchHigherPos, 648.0f);
}

TEST_F(GarageCamera, ADragMovesTheAnchorOneUnitPerFiftyPixelsWithinItsLimits) {
    // The first exhibit's front-view point stands at local (1, 1, 12): x from −1
    // to 3, y from 0 to 4.
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 to;
        Vec3 anchor;
    };
    // The anchor follows the finger in x and runs against it in y, at 1 unit per 50 px. 100 px
    // right gives 1 + 2 = 3, exactly the limit. 500 px down gives 1 + 10 = 11, cut to 4, and 930
    // px left gives 1 - 18.6, cut to -1. In the last four rows the start point decides: the finger
    // ends inside the zone, yet the whole drag is ignored.
    const Case cases[] = {
        {"100 px right", {600, 360}, {700, 360}, {3.0f, 1.0f, 12.0f}},
        {"50 px left", {600, 360}, {550, 360}, {0.0f, 1.0f, 12.0f}},
        {"a finger moving up moves the anchor down", {600, 300}, {600, 350}, {1.0f, 0.0f, 12.0f}},
        {"moving down, clamped at the top", {600, 600}, {600, 100}, {1.0f, 4.0f, 12.0f}},
        {"far left, clamped", {1100, 360}, {170, 360}, {-1.0f, 1.0f, 12.0f}},
        {"starting in the left eighth", {100, 360}, {700, 360}, {1.0f, 1.0f, 12.0f}},
        {"starting in the right eighth", {1200, 360}, {700, 360}, {1.0f, 1.0f, 12.0f}},
        {"starting in the bottom tenth", {600, 40}, {600, 300}, {1.0f, 1.0f, 12.0f}},
        {"starting in the top tenth", {600, 700}, {600, 300}, {1.0f, 1.0f, 12.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases have moved this exhibit's point. Pointing the camera at it, putting the
        // point back and pointing again makes each case start from (1, 1, 12).
        camera_->ChangeTrainCamera(exhibits_[0]->TrainFrontViewCameraPos.Get(), exhibits_[0]->TrainEngineTarget.Get());
        exhibits_[0]->ResetToOriginalPos();
        camera_->ChangeTrainCamera(exhibits_[0]->TrainFrontViewCameraPos.Get(), exhibits_[0]->TrainEngineTarget.Get());
        Drag(c.from, c.to);
        EXPECT_FLOAT_EQ(Anchor().x, c.anchor.x);
        EXPECT_FLOAT_EQ(Anchor().y, c.anchor.y);
        EXPECT_FLOAT_EQ(Anchor().z, c.anchor.z);
        EXPECT_FALSE(camera_->_bIsTouch);
    }
}

TEST_F(GarageCamera, TheEndOfATouchStillAppliesItsLastMovement) {
    input_->InjectTouch(10, TouchAction::Down, Vec2(600, 360));
    Frames(1);
    EXPECT_TRUE(camera_->_bIsTouch);
    // No Move event comes before this one, so the 50 px are known only from where the finger
    // lifts. They still count: 1 + 50 / 50 = 2.
    input_->InjectTouch(10, TouchAction::Up, Vec2(650, 360));  // lifted where it moved to
    Frames(1);
    EXPECT_FALSE(camera_->_bIsTouch);
    EXPECT_FLOAT_EQ(Anchor().x, 2.0f);
    // Holding still moves nothing; the drag goes on from where the finger is.
    input_->InjectTouch(10, TouchAction::Down, Vec2(600, 360));
    // The new touch starts 50 px left of where the last one ended. The anchor must not jump by
    // that distance, so movement is measured from the new touch's own start.
    Frames(5);
    EXPECT_FLOAT_EQ(Anchor().x, 2.0f);
    input_->InjectTouch(10, TouchAction::Move, Vec2(575, 360));
    Frames(1);
    // 25 px to the left take half a unit off: 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(Anchor().x, 1.5f);
}

TEST_F(GarageCamera, WhileDraggingIsOffTouchesMoveNothing) {
    // Choosing another locomotive switches dragging off again. The assertion makes sure of that
    // first, as the drag would otherwise prove nothing.
    garage_->OnButtonClickForTrainChange();
    ASSERT_FALSE(garage_->isCamRotation);
    Drag(Vec2(600, 360), Vec2(700, 360));
    EXPECT_EQ(Anchor(), Vec3(1.0f, 1.0f, 12.0f));
    EXPECT_FALSE(camera_->_bIsTouch);
}

TEST_F(GarageCamera, BeforeAnyNewAnchorTheRestingAnchorIsTakenAndADragClampsToTheOrigin) {
    // A camera nobody has pointed at a locomotive: limits are all zero.
    garage_->camRef.Reset();
    // Opening the garage has already pointed the camera at the first locomotive, so that state is
    // undone here by hand: no anchor, limits of zero and a start position at the origin.
    camera_->_Target.Reset();
    camera_->xLowerLimit = camera_->xHigherLimit = camera_->yLowerLimit = camera_->yHigherLimit = 0.0f;
    camera_->_targetStartPos = Vec3(0.0f);
    Frames(1);
    // One frame is enough for a camera without an anchor to take the resting one.
    EXPECT_EQ(camera_->_Target.Get(), camera_->_StaticPos.Get());
    // Unclamped, this drag would move the anchor by 100 / 50 = 2 in x and 60 / 50 = 1.2 in y.
    // Limits of zero bring both back to 0.
    Drag(Vec2(600, 360), Vec2(700, 300));
    EXPECT_EQ(camera_->_StaticPos->GetTransform().LocalPosition(), Vec3(0.0f));
}

TEST_F(GarageCamera, AnEmptyAnchorReturnsToRestWithASlowerPull) {
    // Kept from before the call, because a null look-at argument must leave the present one in
    // place while a null anchor is replaced.
    engine::GameObject* lookAt = camera_->target.Get();
    camera_->ChangeTrainCamera(nullptr, nullptr);
    EXPECT_EQ(camera_->_Target.Get(), camera_->_StaticPos.Get());
    EXPECT_FLOAT_EQ(camera_->fHeightDamping, TrainSelectionCamera::kRestingDamping);
    EXPECT_EQ(camera_->target.Get(), lookAt) << "the look-at point stays";
}

TEST_F(GarageCamera, TheCameraTurnsToFaceItsTargetAndStandsStillWhileFrozen) {
    Run(6.0);
    const Vec3 towards = glm::normalize(camera_->target->GetTransform().Position() - camera_->GetTransform().Position());
    // Both vectors have length 1, so their dot product is the cosine of the angle between them.
    // Above 0.999 means less than about 2.6 degrees off, after 6 s of turning.
    EXPECT_GT(glm::dot(camera_->GetTransform().Forward(), towards), 0.999f);

    // Frozen: neither the turn nor either pull moves it.
    camera_->GetTransform().SetPosition(Vec3(-30.0f, 20.0f, 5.0f));
    camera_->GetTransform().SetRotation(engine::QuatIdentity());
    // The camera has just been put elsewhere with a neutral rotation, so the pulls and the turn
    // all have work to do. With game time at 0 the position and rotation must stay exactly equal,
    // not just close.
    engine_.Clock().SetTimeScale(0.0);
    Run(1.0);
    EXPECT_EQ(camera_->GetTransform().Position(), Vec3(-30.0f, 20.0f, 5.0f));
    EXPECT_EQ(camera_->GetTransform().Rotation(), engine::QuatIdentity());
}

TEST_F(GarageCamera, AnExhibitRemembersWhereItsFrontViewPointStood) {
    game::SelectionTrainScript& exhibit = *exhibits_[4];
    EXPECT_EQ(exhibit._startPos, Vec3(1.0f, 1.0f, 12.0f));
    // Moves the point as a drag would. ResetToOriginalPos then goes back to _startPos, which the
    // exhibit took before the move.
    exhibit.TrainFrontViewCameraPos->GetTransform().SetLocalPosition(Vec3(-1.0f, 3.0f, 12.0f));
    exhibit.ResetToOriginalPos();
    EXPECT_EQ(exhibit.TrainFrontViewCameraPos->GetTransform().LocalPosition(), Vec3(1.0f, 1.0f, 12.0f));

    engine::GameObject* table = engine_.Scenes().ActiveScene()->CreateObject("Table");
    table->GetTransform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    const Vec3 before = exhibit.GetTransform().Position();
    exhibit.setParent(table);
    EXPECT_EQ(exhibit.GetTransform().Parent(), &table->GetTransform());
    // The table stands at x = 5, so keeping the world position means that the exhibit's local
    // position is recalculated under its new parent.
    EXPECT_EQ(exhibit.GetTransform().Position(), before);
}

TEST_F(GarageCamera, TheTurntableTurnsAboutItsVerticalAxisInGameTime) {
    engine::GameObject* table = engine_.Scenes().ActiveScene()->CreateObject("CenterBase");
    // A tilt of 5 degrees about x makes it visible if the turn leaks into another axis.
    table->GetTransform().SetLocalEulerAngles(Vec3(5.0f, 30.0f, 0.0f));
    auto* turn = table->AddComponent<game::CenterBaseRotation>();
    Frames(1);  // it starts
    // Taken after the first frame, so that the start-up does not count towards the measured turn.
    const Vec3 start = table->GetTransform().LocalEulerAngles();
    Run(2.0);
    Vec3 now = table->GetTransform().LocalEulerAngles();
    // 20 degrees in 2 s is the default speed of 10 degrees per second. The angle goes from about
    // 30 to 50 and later back to about 5, so it never wraps and plain subtraction is enough.
    EXPECT_NEAR(now.y - start.y, 20.0f, 1e-2f);
    EXPECT_NEAR(now.x, 5.0f, 1e-3f);
    EXPECT_NEAR(now.z, 0.0f, 1e-3f);
    turn->f_RotationSpeed = -45.0f;
    Run(1.0);
    EXPECT_NEAR(table->GetTransform().LocalEulerAngles().y - now.y, -45.0f, 1e-2f);
    // Read again just before freezing, because the frozen second is compared with this angle
    // exactly.
    now = table->GetTransform().LocalEulerAngles();
    engine_.Clock().SetTimeScale(0.0);
    Run(1.0);
    EXPECT_EQ(table->GetTransform().LocalEulerAngles(), now);
}

}  // namespace
