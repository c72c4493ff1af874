/*
 * Describes one box to the physics world; each setter ends in ShapeChanged, so a collider already
 * registered gets its shape rebuilt.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::DescribeShape(std::vector<ShapePart>& out) const {
    ShapePart p;
    p.kind = ShapePart::Kind::Box;
    p.center = center_;
    p.size = size_;
    out.push_back(p);
}

}  // namespace engine
