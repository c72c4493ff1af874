/*
 * Shows the hint when a capsule part enters the volume, and takes it down when Dismiss is called.
 * OnTriggerEnter disables its own box. Both methods change waiting_ before the time scale is
 * updated, so a reader of Waiting() sees the new state.
 */
#include "minigame/SignalHelpManager.h"

#include "core/SceneIds.h"
#include "minigame/InGameManager.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace game {

engine::Ref<SignalHelpManager> SignalHelpManager::instance;

void SignalHelpManager::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Name().find(ObjectNames::kCapsule) == std::string::npos) return;
    shown_ = true;
    if (auto* box = GetGameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    // The volume is already used up here, so a skipped hint does not return for a later car. An
    // unset signal counts as needing the hint.
    if (const SignalManagerPaperTrain* s = signal.Get(); s != nullptr && s->SignalOff) return;
    if (engine::GameObject* button = greenButton.Get()) button->SetActive(true);
    if (engine::GameObject* first = help1.Get()) first->SetActive(false);
    waiting_ = true;
    InGameManager::UpdateTimeScale(GetEngine());
}

void SignalHelpManager::Dismiss() {
    if (engine::GameObject* button = greenButton.Get()) button->SetActive(false);
    waiting_ = false;
    InGameManager::UpdateTimeScale(GetEngine());
}

}  // namespace game
