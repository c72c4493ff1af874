#pragma once
// Keeps a toy car on its rail. The car moves itself each frame along its own
// heading (AddForce); after all updates the guide takes the distance it moved
// along the rail, advances its place on the network by that much and puts the
// car back exactly on the rail: its middle on the centre line and its heading
// along the chord between its two bogies (half a wheelbase ahead and behind),
// the way a toy car with two bogies sits in the rail's groove. At the end of a
// line it carries on into the line that follows, through a switch along the
// route that is set; at a buffer stop it stays. So the car follows every curve
// and the switch's route to the hundredth of a unit, with no drift, whatever
// the frame rate.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "minigame/ToyTrack.h"

namespace game {

class SwithchManager;

/// The switches of a board, by network index, shared by every car's guide.
struct ToySwitchboard {
    std::shared_ptr<const ToyNetwork> network;
    std::vector<engine::Ref<SwithchManager>> switches;
    /// The set route (1 or 2) of every switch.
    std::vector<int> Routes() const;
};

/// The board a scene's cars run on (on the board's root object); every guide
/// without a board of its own takes this one when it starts.
class ToyBoard : public engine::Component {
public:
    std::shared_ptr<ToySwitchboard> board = std::make_shared<ToySwitchboard>();
};

class RailGuide : public engine::Component {
public:
    /// Height of the car's middle over the table.
    float rideHeight = 0.3f;
    /// Half the distance between the car's bogies.
    float halfWheelbase = 0.45f;

    /// The board the car runs on (the scene's ToyBoard unless set).
    std::shared_ptr<const ToySwitchboard> board;

    /// Where the car is: line index and distance along it.
    int Line() const { return line_; }
    float Along() const { return s_; }
    bool Placed() const { return line_ >= 0; }

    /// The network point `distance` ahead of (negative: behind) the car's place.
    ToyPose PoseAhead(float distance) const;

    void Start() override;
    void LateUpdate() override;

private:
    /// Finds the line the car stands on (its heading along the line) and its place.
    void Find();
    void Place();

    int line_ = -1;
    int previous_ = -1;
    float s_ = 0.0f;
    engine::Vec3 placedAt_{0.0f};
};

}  // namespace game
