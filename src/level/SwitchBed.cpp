#include "level/SwitchBed.h"

#include "level/TrackChanger.h"
#include "platform/physics/Collider.h"

namespace game {

void SwitchBed::FixedUpdate() {
    const TrackChanger* changer = points.Get();
    if (changer == nullptr) return;
    // Enable first, then disable, as the rail colliders are switched.
    const bool branch = changer->NewTrack != nullptr && changer->NewTrack->Enabled();
    engine::Collider* on = branch ? branchDeck : throughDeck;
    engine::Collider* off = branch ? throughDeck : branchDeck;
    if (on != nullptr && !on->Enabled()) on->SetEnabled(true);
    if (off != nullptr && off->Enabled()) off->SetEnabled(false);
}

}  // namespace game
