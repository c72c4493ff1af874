/*
 * Saves the local position of an optional front-view point in Awake and writes it back on request;
 * before Awake, a reset would move the point to local zero.
 */
#include "meta/SelectionTrainScript.h"

#include "platform/core/GameObject.h"

namespace game {

void SelectionTrainScript::Awake() {
    if (engine::GameObject* point = TrainFrontViewCameraPos.Get()) _startPos = point->GetTransform().LocalPosition();
}

void SelectionTrainScript::setParent(engine::GameObject* _parent) {
    GetTransform().SetParent(_parent != nullptr ? &_parent->GetTransform() : nullptr);
}

void SelectionTrainScript::ResetToOriginalPos() {
    if (engine::GameObject* point = TrainFrontViewCameraPos.Get()) point->GetTransform().SetLocalPosition(_startPos);
}

}  // namespace game
