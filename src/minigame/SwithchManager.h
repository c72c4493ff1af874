#pragma once
// A tappable toy switch with two routes. Route 1 (the switch coloured red) and
// route 2 (green) each have a collider that the cars ride on and a renderer
// that draws the route; exactly one of each is enabled. A tap changes the route
// unless a train is on a switch (SwitchCollision::inStay).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class SwithchManager : public engine::Component {
public:
    engine::Ref<engine::Collider> track1;
    engine::Ref<engine::Collider> track2;
    engine::Ref<engine::MeshRenderer> track1_render;
    engine::Ref<engine::MeshRenderer> track2_render;
    /// True while route 1 is set.
    bool isSwitch = true;

    /// 1 or 2: the route that is set.
    int Route() const { return isSwitch ? 1 : 2; }

    void Awake() override;
    void OnTapped() override;

private:
    void SetRoute1();
    void SetRoute2();
    void Colour(float r, float g, float b);
};

}  // namespace game
