#pragma once
// The two rail colliders of a junction: the line the train follows before the
// junction acts and the diverging branch. Exactly one of them is enabled; the
// train runs along whichever is.

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class TrackChanger : public engine::Component {
public:
    /// Collider of the line the train follows before the junction acts (scene data).
    engine::Collider* CurrentTrack = nullptr;
    /// Collider of the diverging branch (scene data).
    engine::Collider* NewTrack = nullptr;

    /// Enables CurrentTrack, then disables NewTrack.
    void SetTracks();
    /// Enables NewTrack, then disables CurrentTrack.
    void ChangeTracks();

    /// The junction starts on its current line.
    void Awake() override { SetTracks(); }
};

}  // namespace game
