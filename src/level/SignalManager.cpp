/*
 * Shows a signal state by activating one lamp object and deactivating the other, skipping a lamp
 * that is null.
 */
#include "level/SignalManager.h"

#include "platform/core/GameObject.h"

namespace game {

void SignalManager::ShowRed() {
    if (Red != nullptr) Red->SetActive(true);
    if (Green != nullptr) Green->SetActive(false);
}

void SignalManager::ShowGreen() {
    if (Red != nullptr) Red->SetActive(false);
    if (Green != nullptr) Green->SetActive(true);
}

// Without a red lamp the answer is false.
bool SignalManager::IsRed() const { return Red != nullptr && Red->ActiveSelf(); }

}  // namespace game
