#pragma once
// The garage camera: turns towards a look-at point and is pulled towards an
// anchor point every frame; while the garage allows it, one finger drags the
// anchor within limits around the selected locomotive.
//
// Units: touch positions are screen pixels (origin bottom-left, z = 0); a drag
// moves the anchor one unit per kPixelsPerUnit pixels, in the anchor's parent's
// local axes. Damping rates are per second of game time, so the camera stands
// still while the game is frozen.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TrainSelectionCamera : public engine::Component {
public:
    /// Pixels of finger movement per unit of anchor movement.
    static constexpr float kPixelsPerUnit = 50.0f;
    /// Share of the screen width (each side) and height (top and bottom) where a
    /// drag cannot start.
    static constexpr float kSideMargin = 0.125f;
    static constexpr float kEdgeMargin = 0.1f;
    /// Drag limits around a new anchor: x within ±kXReach, y from 0 to its height + kYReach.
    static constexpr float kXReach = 2.0f;
    static constexpr float kYReach = 3.0f;
    /// Pull rate towards the resting anchor after ChangeTrainCamera(null, …).
    static constexpr float kRestingDamping = 2.0f;

    // ---- scene data ----
    /// The garage's user interface; activated when the camera starts.
    engine::Ref<engine::GameObject> trainSelectionUI;
    /// The resting anchor.
    engine::Ref<engine::GameObject> _StaticPos;
    /// The point the camera turns to face.
    engine::Ref<engine::GameObject> target;
    /// Rate of the pull towards the anchor, per second.
    float fHeightDamping = 3.0f;
    /// Rate of the turn towards `target`, per second.
    float rotationDamping = 3.0f;

    // ---- state ----
    /// The current anchor; empty until the first frame takes `_StaticPos`.
    engine::Ref<engine::GameObject> _Target;
    engine::Vec3 _startTouchPoint{0.0f};
    engine::Vec3 _currentTouchPoint{0.0f};
    /// The anchor's local position as last set by dragging (or by ChangeTrainCamera).
    engine::Vec3 _targetStartPos{0.0f};
    /// A drag is in progress.
    bool _bIsTouch = false;
    float xLowerLimit = 0.0f;
    float xHigherLimit = 0.0f;
    float yLowerLimit = 0.0f;
    float yHigherLimit = 0.0f;
    /// The zone (screen pixels) in which a drag must start; set when the camera starts.
    float xTouchLowerPos = 0.0f;
    float xTouchHigherPos = 0.0f;
    float yTouchLowerPos = 0.0f;
    float yTouchHigherPos = 0.0f;

    /// A new anchor `_target` and look-at point `_trainEngineTarget`, with drag
    /// limits around the anchor's local position; a null `_target` returns to the
    /// resting anchor (and only that).
    void ChangeTrainCamera(engine::GameObject* _target, engine::GameObject* _trainEngineTarget);
    /// The turn step: slerps the camera's rotation towards facing `target`.
    void UpdateCameraPositionOnLateUpdateForDriverView();

    void Start() override;
    /// Takes the resting anchor when it has none, turns, pulls, then (while the
    /// garage allows dragging) follows the first touch.
    void Update() override;

private:
    void CheckForTouch();
    void CheckForPosChange();
    bool StartPointInZone() const;
};

}  // namespace game
