/*
 * Eases the camera towards an anchor object and turns it to face a look-at object. Each Update
 * turns first, then pulls, then reads the finger, so an anchor moved by a drag is followed from
 * the next frame on. A drag never moves the camera itself, only the anchor. ChangeTrainCamera
 * supplies the anchor, the look-at point and the limits that CheckForPosChange clamps to.
 */
#include "meta/TrainSelectionCamera.h"

#include <algorithm>

#include "meta/TrainSelectionHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"

namespace game {

using engine::Vec3;

namespace {

// The clamp stops a long frame from overshooting: rate 3 with 0.02 s gives 0.06, but 0.5 s would
// give 1.5 and is cut to 1, which lands exactly on the goal.
float Factor(double rate, double dt) { return std::clamp(static_cast<float>(rate * dt), 0.0f, 1.0f); }

}  // namespace

void TrainSelectionCamera::Start() {
    if (engine::GameObject* ui = trainSelectionUI.Get()) ui->SetActive(true);
    engine::Screen screen;
    if (const auto* s = GetEngine().GetServices().Get<engine::Screen>()) screen = *s;
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    // On a 1920 by 1080 screen the zone runs from 240 to 1680 across and from 108 to 972 up.
    xTouchLowerPos = w * kSideMargin;
    xTouchHigherPos = w - w * kSideMargin;
    yTouchLowerPos = h * kEdgeMargin;
    yTouchHigherPos = h - h * kEdgeMargin;
}

void TrainSelectionCamera::Update() {
    if (_Target.Get() == nullptr) _Target = _StaticPos;
    UpdateCameraPositionOnLateUpdateForDriverView();
    if (engine::GameObject* anchor = _Target.Get()) {
        engine::Transform& t = GetTransform();
        const float f = Factor(fHeightDamping, GetEngine().Clock().DeltaTime());
        t.SetPosition(glm::mix(t.Position(), anchor->GetTransform().Position(), f));
    }
    const TrainSelectionHandler* garage = TrainSelectionHandler::Instance();
    if (garage != nullptr && garage->isCamRotation) CheckForTouch();
}

void TrainSelectionCamera::UpdateCameraPositionOnLateUpdateForDriverView() {
    engine::GameObject* lookAt = target.Get();
    if (lookAt == nullptr) return;
    engine::Transform& t = GetTransform();
    const Vec3 towards = lookAt->GetTransform().Position() - t.Position();
    // A camera standing on its look-at point has no direction to face, so it keeps its rotation.
    if (glm::length(towards) < 1e-6f) return;
    const engine::Quat wanted = engine::QuatLookRotation(towards, Vec3(0.0f, 1.0f, 0.0f));
    const float f = Factor(rotationDamping, GetEngine().Clock().DeltaTime());
    t.SetRotation(glm::normalize(glm::slerp(t.Rotation(), wanted, f)));
}

void TrainSelectionCamera::CheckForTouch() {
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (input == nullptr || input->TouchCount() == 0) return;
    const engine::Touch& touch = input->GetTouch(0);
    const Vec3 at(touch.position.x, touch.position.y, 0.0f);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (!_bIsTouch) {
                _bIsTouch = true;
                _startTouchPoint = at;
            }
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (_bIsTouch) {
                _bIsTouch = false;
                _currentTouchPoint = at;
                CheckForPosChange();
            }
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (_bIsTouch) {
                _currentTouchPoint = at;
                CheckForPosChange();
            }
            break;
    }
}

bool TrainSelectionCamera::StartPointInZone() const {
    return _startTouchPoint.x >= xTouchLowerPos && _startTouchPoint.x <= xTouchHigherPos &&
           _startTouchPoint.y >= yTouchLowerPos && _startTouchPoint.y <= yTouchHigherPos;
}

void TrainSelectionCamera::CheckForPosChange() {
    if (!StartPointInZone()) return;
    _targetStartPos.x += (_currentTouchPoint.x - _startTouchPoint.x) / kPixelsPerUnit;
    // Subtracted, so a finger moving up lowers the anchor: 100 pixels up takes 2 units off y.
    _targetStartPos.y -= (_currentTouchPoint.y - _startTouchPoint.y) / kPixelsPerUnit;
    // std::clamp needs its low bound not above its high one, hence the max. An anchor at y = -4
    // gets limits 0 and -1, and the max then holds y at 0.
    _targetStartPos.x = std::clamp(_targetStartPos.x, xLowerLimit, std::max(xLowerLimit, xHigherLimit));
    _targetStartPos.y = std::clamp(_targetStartPos.y, yLowerLimit, std::max(yLowerLimit, yHigherLimit));
    if (engine::GameObject* anchor = _Target.Get()) anchor->GetTransform().SetLocalPosition(_targetStartPos);
    // Makes the next call measure only the movement since this one; otherwise the whole drag would
    // be added again each frame.
    _startTouchPoint = _currentTouchPoint;
}

void TrainSelectionCamera::ChangeTrainCamera(engine::GameObject* _target, engine::GameObject* _trainEngineTarget) {
    // Returns before the look-at point and the drag limits are touched, so they keep their last
    // values.
    if (_target == nullptr) {
        fHeightDamping = kRestingDamping;
        _Target = _StaticPos;
        return;
    }
    _Target = _target;
    target = _trainEngineTarget;
    _targetStartPos = _target->GetTransform().LocalPosition();
    xLowerLimit = _targetStartPos.x - kXReach;
    xHigherLimit = _targetStartPos.x + kXReach;
    yLowerLimit = 0.0f;
    yHigherLimit = _targetStartPos.y + kYReach;
}

}  // namespace game
