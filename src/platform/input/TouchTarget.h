#pragma once
// A scene object that takes taps near it, not only on it: a tap whose point on
// the screen lies within `radiusDp` of where `anchor` (a point in the object's
// own space) appears goes to this object, before the raycast that finds the
// other objects, so a small or far-off thing (a toy signal seen from above) is
// as easy to hit as a button. When several are in reach, the nearest wins.
// Distances are density-independent pixels (Screen::pixelsPerDp).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class TouchTarget : public Component {
public:
    /// The point in the object's own space that the reach is measured from.
    Vec3 anchor{0.0f};
    /// The reach around it: 28 dp makes a touch area 56 dp across, over the 48 dp
    /// a finger needs.
    float radiusDp = 28.0f;
};

}  // namespace engine
