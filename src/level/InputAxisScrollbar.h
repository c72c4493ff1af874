#pragma once
// The turn lever: sits on a scrollbar whose value runs 0–1 with the centre 0.5
// meaning straight on. Pushed right of the centre it chooses the right branch
// at the next junction, left of it the left branch, and it tilts its picture to
// show the choice. Released, it either springs back to 0.5 (ResetPointer: the
// choice lasts only while the lever is held) or stays at the choice it was let
// go at (HoldChoice: it settles on the nearest of its left end, centre and
// right end, and the choice holds like one made with the turn buttons).
//
// Scene data binds the scrollbar's value-changed event to HandleInput and its
// release to ResetPointer (or OnPointerUp) or to HoldChoice.

#include <string>

#include "platform/core/Component.h"

namespace engine {
class RectTransform;
struct PointerEvent;
}  // namespace engine

namespace game {

class InputAxisScrollbar : public engine::Component {
public:
    /// Value of the lever's centre (straight on).
    static constexpr float kCentre = 0.5f;

    /// The lever's picture, tilted to show the choice (scene data).
    engine::RectTransform* TurnLiver = nullptr;
    /// Set by the scene data; not used.
    std::string axis;

    /// The lever's new value: above 0.5 chooses right (+1), below left (−1),
    /// exactly 0.5 straight on (0); TurnLiver tilts 53.13° clockwise, anticlockwise or stands upright.
    void HandleInput(float value);
    /// Puts the lever (the scrollbar on this object) back to 0.5.
    void ResetPointer();
    /// Settles the lever on the place nearest its value: the left end (below a
    /// third), the centre, or the right end (above two thirds).
    void HoldChoice();
    void OnPointerUp(const engine::PointerEvent& event);

    /// HandleInput(number), ResetPointer, OnPointerUp, HoldChoice.
    const engine::OperationTable* Operations() const override;

private:
    void OnPointerUpOperation() { ResetPointer(); }
};

}  // namespace game
