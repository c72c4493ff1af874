/*
 * Places the camera in LateUpdate in two steps: the view number picks a target and heading offset,
 * then Place eases height and heading toward them and looks at the target. Swipes change only the
 * height and the heading offset, and the smoothing in Place turns those into motion. Touch is
 * handled in view 0 alone, so swipe momentum and height stay as they were while another view is
 * shown. The targets are looked up by name at start, and again while the chosen one is missing.
 */
#include "level/Orbit.h"

#include <algorithm>
#include <cmath>

#include "core/SceneIds.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

namespace game {

engine::Ref<Orbit> Orbit::instance;

namespace {
const engine::ProcessReset kResetInstance([] { Orbit::instance.Reset(); });
}  // namespace

namespace {

/// Interpolation of angles (degrees) along the shorter arc, t clamped to 0–1.
float LerpAngle(float from, float to, float t) {
    // fmod keeps the sign of its dividend, so the two corrections bring the difference to at most
    // 180 degrees either way. From 350 to 10, -340 becomes 20, and the camera turns 20 degrees on
    // instead of 340 back.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * engine::Clamp01(t);
}

engine::Transform* FindTarget(engine::Engine& engine, const char* name) {
    engine::GameObject* object = engine.Scenes().Find(name);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

}  // namespace

Orbit::~Orbit() = default;

void Orbit::Start() {
    instance = this;

    // A default Screen supplies the size when none is registered.
    engine::Screen screen;
    if (const auto* registered = GetEngine().GetServices().Get<engine::Screen>()) screen = *registered;
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    // On a 1000 by 600 screen the swipe area runs from x 250 to about 631 and from y 120 to 500.
    x_point = w * 0.25f;
    y_point = h / 5.0f;
    width_point = w + w / -2.71f;
    height_point = h + h / -6.0f;

    // These assignments override whatever the fields held before Start.
    height = 3.5f;
    distance = 10.0f;
    damp_height = 2.0f;
    damp_rotation = 3.0f;

    FindTargets();
    player = startPos;
}

void Orbit::FindTargets() {
    engine::Engine& engine = GetEngine();
    startPos = FindTarget(engine, ObjectNames::kCamPos);
    driverPos = FindTarget(engine, ObjectNames::kDriverPos);
    sidePos = FindTarget(engine, ObjectNames::kSidePos);
    topPos = FindTarget(engine, ObjectNames::kTopPos);
    const bool missing = startPos == nullptr || driverPos == nullptr || sidePos == nullptr || topPos == nullptr;
    // Place repeats the lookup each frame while its target is missing, so the flag limits the
    // warning to one.
    if (missing && !warnedMissingTargets_) {
        warnedMissingTargets_ = true;
        engine::LogWarning("Orbit: the view targets CamPos, DriverPos, SidePos and TopPos are not all in the scene");
    }
}

int Orbit::CurrentView() const {
    // A display train holds view 0 whatever camCount says.
    if (const TrainManager* train = TrainManager::instance.Get(); train != nullptr && train->isDummyAI) return 0;
    const TrainController* controls = TrainController::instance.Get();
    return controls != nullptr ? controls->camCount : 0;
}

void Orbit::LateUpdate() {
    // The view comes first because Place reads the target, heading offset and height it sets.
    ChooseView(CurrentView());
    Place();
}

void Orbit::ChooseView(int view) {
    switch (view) {
        case 1:
            player = driverPos;
            rot_offset.y = 0.0f;
            break;
        case 2:
            player = sidePos;
            rot_offset.y = kSideViewOffset;
            break;
        case 3:
            player = topPos;
            rot_offset.y = 0.0f;
            break;
        // Unlike the other views, this one does not assign rot_offset.y, so the turn gained by
        // swipes builds up from frame to frame.
        default:
            player = startPos;
            Swipe();
            break;
    }
}

void Orbit::Swipe() {
    // The height is set again each frame, so swipes cannot build up a height change while
    // circling. The turn counts frames, not seconds: 60 frames make 30 degrees.
    if (isrotateCam) {
        height = kCrashHeight;
        rot_offset.y += kCrashTurnPerFrame;
    }

    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    // Exactly one finger swipes. A second finger ends the swipe, and a new one must begin inside
    // the area.
    if (input != nullptr && input->TouchCount() == 1) {
        const engine::Touch& touch = input->GetTouch(0);
        const engine::Vec2 p = touch.position;
        const bool inside = x_point < p.x && p.x < width_point && y_point < p.y && p.y < height_point;
        if (touch.phase == engine::TouchPhase::Began && inside) {
            touch_initialPos = engine::Vec3(p, 0.0f);
            isScreenTouched = true;
            // The start point was just set to p, so both differences are 0 and any momentum left
            // from an earlier swipe carries on.
            DragStep(p);
        } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            isScreenTouched = false;
        } else if (isScreenTouched) {
            // Only the start is tested against the area; a swipe under way may leave it.
            DragStep(p);
        }
    } else {
        isScreenTouched = false;
    }

    rot_offset.x = 0.0f;
    // A 20-pixel drag gives 20 * 0.1 = 2, which decays to 1.8 before it is applied, then 1.62 and
    // so on, about 18 degrees in all if the finger adds nothing more.
    offsetX *= kMomentumDecay;
    offsetY *= kMomentumDecay;
    rot_offset.y -= offsetX;
    height = std::clamp(height - offsetY, kMinHeight, kMaxHeight);
}

void Orbit::DragStep(engine::Vec2 pointer) {
    x_diff = pointer.x - touch_initialPos.x;
    y_diff = pointer.y - touch_initialPos.y;
    touch_initialPos = engine::Vec3(pointer, 0.0f);
    // A finger held still leaves the momentum to decay instead of setting it to zero.
    if (std::fabs(x_diff) > 0.001f) offsetX = x_diff * sensitivity;
    if (std::fabs(y_diff) > 0.001f) offsetY = y_diff * sensitivity;
}

void Orbit::Place() {
    // Nothing moves this frame; the next ChooseView picks up the pointers found here.
    if (player == nullptr) {
        FindTargets();
        return;
    }
    engine::Transform& self = GetTransform();
    const auto dt = static_cast<float>(GetEngine().Clock().DeltaTime());
    const engine::Vec3 target = player->Position();
    const float wantedHeading = player->EulerAngles().y - rot_offset.y;
    const float wantedHeight = target.y + height;

    // The factor is the share of the remaining gap closed this frame: at 0.02 s, 4% of the height
    // and 6% of the heading.
    const float newHeight = engine::Lerp(self.Position().y, wantedHeight, damp_height * dt);
    const float newHeading = LerpAngle(self.EulerAngles().y, wantedHeading, damp_rotation * dt);

    engine::Vec3 position =
        target + engine::QuatAngleAxis(newHeading, engine::Vec3(0.0f, 1.0f, 0.0f)) * engine::Vec3(0.0f, 0.0f, -distance);
    // The rotated offset lies level with the target, so the smoothed height replaces its y.
    position.y = newHeight;
    self.SetPosition(position);
    // Called after SetPosition because the direction depends on the new place. The heading it
    // leaves is what the next frame smooths from.
    self.LookAt(target);
}

}  // namespace game
