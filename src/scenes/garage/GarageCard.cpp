/*
 * Keeps the card in step with the garage by polling: the texts are rewritten only when the
 * selection differs from the one shown, while ownership is looked up in every update, so a
 * purchase swaps the price for the owned mark without a change of selection.
 */
#include "scenes/garage/GarageCard.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/TrainOwnershipRecord.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/garage/GarageCatalogue.h"
#include "scenes/kit/LocomotiveLooks.h"

namespace game {

void GarageCard::Update() {
    if (GameEnums::i_CurrentTrainSelected != shown_) Show();
    const GameManager* gm = GameManager::Instance();
    const auto i = static_cast<size_t>(shown_);
    // A negative index turns into a huge size_t and fails the bounds test. It then counts as not
    // owned, as it does when there is no manager.
    const bool isOwned = gm != nullptr && i < gm->TRAINS.size() && gm->TRAINS[i] == TrainOwnershipRecord::kOwned;
    if (engine::GameObject* row = priceRow.Get()) row->SetActive(!isOwned);
    if (engine::Text* t = owned.Get()) t->GetGameObject().SetActive(isOwned);
}

void GarageCard::Show() {
    shown_ = GameEnums::i_CurrentTrainSelected;
    if (engine::Text* t = trainName.Get()) t->SetText(LocomotiveLooks::Name(shown_));
    if (engine::Text* t = topSpeed.Get()) t->SetText(GarageCatalogue::TopSpeedText(shown_));
    if (engine::Text* t = pulling.Get()) t->SetText(GarageCatalogue::PullingText(shown_));
}

}  // namespace game
