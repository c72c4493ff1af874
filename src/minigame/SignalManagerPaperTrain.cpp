/*
 * Flips a signal between red and green on each tap and swaps the lamp texture to match. Awake must
 * run before the first tap, because ShowLamp draws through the renderer found there.
 */
#include "minigame/SignalManagerPaperTrain.h"

#include <memory>

#include "minigame/SignalHelpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void SignalManagerPaperTrain::Awake() {
    renderer_ = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    // The lamp's material is this signal's own, so a tap changes only this lamp.
    if (engine::MeshRenderer* r = renderer_.Get(); r != nullptr && r->GetMaterial()) {
        r->SetMaterial(std::make_shared<engine::Material>(*r->GetMaterial()));
    }
}

void SignalManagerPaperTrain::ShowLamp(const engine::TexturePtr& texture) {
    engine::MeshRenderer* r = renderer_.Get();
    if (r != nullptr && r->GetMaterial()) r->GetMaterial()->texture = texture;
}

void SignalManagerPaperTrain::OnTapped() {
    if (SignalOff) {
        ShowLamp(_green);
        SignalOff = false;
        return;
    }
    // SignalOff flips even when there is no renderer to show it. Each turn to red calls Dismiss,
    // whether or not the hint is up.
    ShowLamp(_red);
    SignalOff = true;
    if (SignalHelpManager* hint = SignalHelpManager::instance.Get()) hint->Dismiss();
}

}  // namespace game
