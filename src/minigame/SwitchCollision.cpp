#include "minigame/SwitchCollision.h"

#include "core/SceneIds.h"
#include "minigame/AddForce.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace game {

bool SwitchCollision::inStay = false;

namespace {

bool IsCar(const engine::Collision& c) {
    return c.gameObject != nullptr && c.gameObject->Name().find(ObjectNames::kTrainEngine) != std::string::npos;
}

}  // namespace

// The first step of a contact counts as a step of it, as every later one does.
void SwitchCollision::OnCollisionEnter(const engine::Collision& collision) { OnCollisionStay(collision); }

void SwitchCollision::OnCollisionStay(const engine::Collision& collision) {
    if (IsCar(collision)) inStay = true;
}

void SwitchCollision::OnCollisionExit(const engine::Collision& collision) {
    if (!IsCar(collision)) return;
    const AddForce* car = collision.gameObject->GetComponent<AddForce>();
    if (car != nullptr && car->isLastBogi) inStay = false;
}

}  // namespace game
