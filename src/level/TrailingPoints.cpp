/*
 * Mirrors the enabled state of the facing points' NewTrack collider onto the trailing points.
 */
#include "level/TrailingPoints.h"

#include "level/TrackChanger.h"
#include "platform/physics/Collider.h"

namespace game {

void TrailingPoints::FixedUpdate() {
    const TrackChanger* from = facing.Get();
    TrackChanger* to = trailing.Get();
    if (from == nullptr || to == nullptr || from->NewTrack == nullptr || to->NewTrack == nullptr) return;
    const bool loop = from->NewTrack->Enabled();
    // Switches only on a difference, so neither ChangeTracks nor SetTracks is repeated while both
    // agree.
    if (to->NewTrack->Enabled() == loop) return;
    if (loop) {
        to->ChangeTracks();
    } else {
        to->SetTracks();
    }
}

}  // namespace game
