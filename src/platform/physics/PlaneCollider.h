#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// An endless static plane through its object's position, facing the object's up
/// axis (solid below). Only for static geometry: on a body it is ignored (logged).
class PlaneCollider : public Collider {
public:
    void DescribeShape(std::vector<ShapePart>& out) const override;
};

}  // namespace engine
