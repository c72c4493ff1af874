/*
 * Turns its own object toward the chase point on each Update without moving it, and looks the
 * point up by name until one is found.
 */
#include "level/SpecialEffectCamera.h"

#include "core/SceneIds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

namespace {

engine::Transform* FindCamPos(engine::Engine& engine) {
    engine::GameObject* target = engine.Scenes().Find(ObjectNames::kCamPos);
    return target != nullptr ? &target->GetTransform() : nullptr;
}

}  // namespace

void SpecialEffectCamera::Awake() { CamPos = FindCamPos(GetEngine()); }

void SpecialEffectCamera::Update() {
    if (CamPos == nullptr) CamPos = FindCamPos(GetEngine());  // the train may have come after the camera
    // With no chase point yet, the camera keeps the rotation it has.
    if (CamPos == nullptr) return;
    GetTransform().LookAt(CamPos->Position());
}

}  // namespace game
