#pragma once
// The level's main camera (on the object named "Main Camera"): follows a target
// point on the player's train from behind and above with smoothed height and
// heading. The view number (TrainController::camCount) picks the target: 0 the
// chase point "CamPos", 1 the cab "DriverPos", 2 the side "SidePos", 3 the top
// "TopPos". In view 0 a one-finger swipe turns the camera about the train and
// raises or lowers it, with momentum that dies away; after a crash the camera
// circles the train.
//
// The level's TrainController enables this component when the level starts; it
// runs after all other per-frame updates (LateUpdate).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class Orbit : public engine::Component {
public:
    /// Height limits over the target, units.
    static constexpr float kMinHeight = 3.5f;
    static constexpr float kMaxHeight = 10.0f;
    /// Height while circling after a crash, and degrees turned per frame then.
    static constexpr float kCrashHeight = 6.0f;
    static constexpr float kCrashTurnPerFrame = 0.5f;
    /// Momentum kept from one frame to the next.
    static constexpr float kMomentumDecay = 0.9f;
    /// Heading offset of the side view, degrees.
    static constexpr float kSideViewOffset = 15.0f;

    /// The camera; set when it starts.
    static engine::Ref<Orbit> instance;

    /// The target followed this frame.
    engine::Transform* player = nullptr;
    /// Units above the target (3.5 at start; 3.5–10 by swipes).
    float height = 3.5f;
    /// Units behind the target.
    float distance = 10.0f;
    /// Rates of the height and heading smoothing, per second.
    float damp_height = 2.0f;
    float damp_rotation = 3.0f;
    /// y: heading offset in degrees subtracted from the target's heading; x forced to 0.
    engine::Vec3 rot_offset{0.0f};
    /// Set at a crash: in view 0 the camera then circles the target.
    bool isrotateCam = false;
    /// Swipe degrees (or height units) per pixel.
    float sensitivity = 0.1f;
    /// Current horizontal and vertical swipe momentum.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    /// Finger position of the previous frame of the swipe (screen pixels).
    engine::Vec3 touch_initialPos{0.0f};
    /// Finger movement since the previous frame, pixels.
    float x_diff = 0.0f;
    float y_diff = 0.0f;
    /// A swipe that began inside the swipe area goes on.
    bool isScreenTouched = false;
    /// The swipe area's left, right, bottom and top edges in screen pixels
    /// (origin bottom-left), computed at start from the screen size.
    float x_point = 0.0f;
    float width_point = 0.0f;
    float y_point = 0.0f;
    float height_point = 0.0f;
    /// The four view targets, found by name at start.
    engine::Transform* startPos = nullptr;
    engine::Transform* driverPos = nullptr;
    engine::Transform* sidePos = nullptr;
    engine::Transform* topPos = nullptr;

    ~Orbit() override;

    void Start() override;
    void LateUpdate() override;

private:
    /// View number in use this frame (0 for a display train).
    int CurrentView() const;
    void ChooseView(int view);
    void Swipe();
    void DragStep(engine::Vec2 pointer);
    void Place();
    void FindTargets();

    bool warnedMissingTargets_ = false;
};

}  // namespace game
