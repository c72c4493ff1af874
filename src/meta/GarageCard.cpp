/*
 * Refreshes the locomotive card by comparing the garage's global selection with the one last
 * shown. The texts are rewritten on a change, while ownership is read in each Update, so a
 * purchase shows without a new selection.
 */
#include "meta/GarageCard.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/TrainOwnershipRecord.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void GarageCard::Update() {
    if (GameEnums::i_CurrentTrainSelected != shown_) Show();
    const GameManager* gm = GameManager::Instance();
    // An index of -1 turns into a huge unsigned value, fails the size test and counts as not
    // owned.
    const auto i = static_cast<size_t>(shown_);
    const bool isOwned = gm != nullptr && i < gm->TRAINS.size() && gm->TRAINS[i] == TrainOwnershipRecord::kOwned;
    if (engine::GameObject* row = priceRow.Get()) row->SetActive(!isOwned);
    if (engine::Text* t = owned.Get()) t->GetGameObject().SetActive(isOwned);
}

void GarageCard::Show() {
    // Noted before the range test, so a selection without an entry keeps the old texts and is not
    // tried again each frame.
    shown_ = GameEnums::i_CurrentTrainSelected;
    if (shown_ < 0 || static_cast<size_t>(shown_) >= locomotives.size()) return;
    const Entry& e = locomotives[static_cast<size_t>(shown_)];
    if (engine::Text* t = trainName.Get()) t->SetText(e.name);
    if (engine::Text* t = topSpeed.Get()) t->SetText(e.topSpeed);
    if (engine::Text* t = pulling.Get()) t->SetText(e.pulling);
}

}  // namespace game
