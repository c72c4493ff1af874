/*
 * Describes the collider as one sphere part whose size holds the radius; the setters store their
 * value, then report it through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::DescribeShape(std::vector<ShapePart>& out) const {
    ShapePart p;
    p.kind = ShapePart::Kind::Sphere;
    p.center = center_;
    p.size = Vec3(radius_, radius_, radius_);
    out.push_back(p);
}

}  // namespace engine
