#include "level/SpecialEffectCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

void SpecialEffectCamera::Awake() {
    engine::GameObject* target = GetEngine().Scenes().Find("CamPos");
    CamPos = target != nullptr ? &target->GetTransform() : nullptr;
}

void SpecialEffectCamera::Update() {
    if (CamPos == nullptr) return;
    GetTransform().LookAt(CamPos->Position());
}

}  // namespace game
