#pragma once
// A small bounce of a control's scale when it is pressed: it swells by up to
// `depth` of its size and settles back over kSeconds of real time, so it plays
// the same under a paused game (time scale 0). It never shrinks below its size,
// so a finger that pressed inside it is still inside when it lifts. The scale
// it rests at is read when a press begins.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PressBounce : public Component {
public:
    /// Real seconds of one bounce.
    static constexpr double kSeconds = 0.24;
    /// How far the control swells at most (a share of its size).
    float depth = 0.08f;

    /// Starts a bounce (a press during one starts it again from the rest scale).
    void Press();
    /// The scale factor `k` (0 … 1) of the way through a bounce.
    static float Factor(float depth, double k);
    bool Bouncing() const { return t_ >= 0.0; }

    void Update() override;
    void OnDisable() override;

private:
    void Finish();

    double t_ = -1.0;
    Vec3 rest_{1.0f};
};

}  // namespace engine
