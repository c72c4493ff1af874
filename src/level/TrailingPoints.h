#pragma once
// The points where a loop runs back onto the main line: a train comes to them
// from one line or the other, never chooses there, so they lie as the loop's
// facing points do (the loop's rails when the train was sent onto the loop, the
// main line's otherwise). Each fixed step, before the physics steps, it sets its
// rail colliders as the facing points' TrackChanger has its own.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class TrackChanger;

class TrailingPoints : public engine::Component {
public:
    // ---- scene data ----
    /// The loop's facing points, where the driver's choice sends the train onto it.
    engine::Ref<TrackChanger> facing;
    /// The rails of these points.
    engine::Ref<TrackChanger> trailing;

    void FixedUpdate() override;
};

}  // namespace game
