#pragma once
// The rail bed of a junction's switch zone on a line that climbs, where the
// through line and the branch share room: each line has a deck of its own
// there, and only the deck of the line the junction is set to may be in the
// world (two decks lying one in the other would not carry a wheel). Each fixed
// step, before the physics steps, it sets the decks as the junction's
// TrackChanger has its rail colliders.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class TrackChanger;

class SwitchBed : public engine::Component {
public:
    // ---- scene data ----
    engine::Ref<TrackChanger> points;
    /// The decks under the through line's and the branch's rail colliders in the zone.
    engine::Collider* throughDeck = nullptr;
    engine::Collider* branchDeck = nullptr;

    void FixedUpdate() override;
};

}  // namespace game
