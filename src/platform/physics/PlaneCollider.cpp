/*
 * Describes the collider as one plane part with default centre and rotation.
 */
#include "platform/physics/PlaneCollider.h"

namespace engine {

void PlaneCollider::DescribeShape(std::vector<ShapePart>& out) const {
    ShapePart p;
    p.kind = ShapePart::Kind::Plane;
    out.push_back(p);
}

}  // namespace engine
