/*
 * Switches a junction between its two rail colliders, leaving out one that is null.
 */
#include "level/TrackChanger.h"

#include "platform/physics/Collider.h"

namespace game {

void TrackChanger::SetTracks() {
    if (CurrentTrack != nullptr) CurrentTrack->SetEnabled(true);
    if (NewTrack != nullptr) NewTrack->SetEnabled(false);
}

void TrackChanger::ChangeTracks() {
    // Enabled before the other is disabled, so there is no moment with both rails off.
    if (NewTrack != nullptr) NewTrack->SetEnabled(true);
    if (CurrentTrack != nullptr) CurrentTrack->SetEnabled(false);
}

}  // namespace game
