/*
 * Describes a single capsule, reporting each stored change through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A wrong axis is logged and dropped: SetDirection(3) keeps the old direction and reports no
    // change.
    if (axis < 0 || axis > 2) {
        LogWarning("CapsuleCollider: direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::DescribeShape(std::vector<ShapePart>& out) const {
    ShapePart p;
    p.kind = ShapePart::Kind::Capsule;
    p.center = center_;
    // The radius travels in size.x and the height in size.y, unlike a box, whose size holds three
    // extents.
    p.size = Vec3(radius_, height_, 0.0f);
    p.axis = direction_;
    out.push_back(p);
}

}  // namespace engine
