#pragma once
// Ready-made clips for the motions the game repeats: sliding doors, a walking
// figure's walk and idle, and a button's pulse. Scene builders add them to an
// Animation or Animator like any other clip.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

class ClipLibrary {
public:
    /// One door panel: a child path and its local positions when closed and open.
    struct DoorPanel {
        std::string path;
        Vec3 closed{0.0f};
        Vec3 open{0.0f};
    };

    /// The named children of a walking figure (empty paths are left out) and how it moves.
    struct WalkRig {
        std::string leftLeg, rightLeg, leftArm, rightArm;
        std::string body;           ///< bobs up and down while walking, breathes while idle
        Vec3 bodyRest{0.0f};        ///< the body's local position at rest
        float legSwing = 28.0f;     ///< degrees forward and back
        float armSwing = 22.0f;     ///< degrees, opposite to the legs
        float bob = 0.04f;          ///< metres, twice per stride
        double stride = 0.9;        ///< seconds per full walk cycle
    };

    /// The panels slide from closed to open over `seconds`, easing in and out; plays once.
    static std::shared_ptr<AnimationClip> DoorOpen(const std::vector<DoorPanel>& panels, double seconds = 1.0,
                                                   std::string name = "open");
    /// The same back from open to closed.
    static std::shared_ptr<AnimationClip> DoorClose(const std::vector<DoorPanel>& panels, double seconds = 1.0,
                                                    std::string name = "close");
    /// A looping walk cycle: legs and arms swing in opposition, the body bobs.
    static std::shared_ptr<AnimationClip> Walk(const WalkRig& rig, std::string name = "walk");
    /// A looping stand: limbs at rest, the body breathes gently.
    static std::shared_ptr<AnimationClip> Idle(const WalkRig& rig, std::string name = "idle");
    /// A looping grow-and-shrink of the object itself (a button asking to be pressed).
    static std::shared_ptr<AnimationClip> Pulse(float scale = 1.1f, double period = 0.8, std::string name = "pulse");
};

}  // namespace engine
