/*
 * Shows the first-signal hint when a train reaches its volume. The slow motion started here is
 * ended by SignalManagerPaperTrain, which finds this object through instance.
 */
#include "minigame/SignalHelpManager.h"

#include "core/SceneIds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace game {

engine::Ref<SignalHelpManager> SignalHelpManager::instance;

void SignalHelpManager::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Name().find(ObjectNames::kCapsule) == std::string::npos) return;
    if (engine::GameObject* button = greenButton.Get()) button->SetActive(true);
    if (engine::GameObject* first = help1.Get()) first->SetActive(false);
    GetEngine().Clock().SetTimeScale(kSlowMotion);
    shown_ = true;
    // With its collider off the volume cannot be entered again, which makes the hint one-time.
    if (auto* box = GetGameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace game
