/*
 * Describes a single cylinder, reporting each stored change through ShapeChanged.
 */
#include "platform/physics/CylinderCollider.h"

#include "platform/core/Log.h"

namespace engine {

void CylinderCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CylinderCollider::SetDirection(int axis) {
    // Checked before storing, so direction_ stays within 0 to 2 and a refused value reports no
    // change.
    if (axis < 0 || axis > 2) {
        LogWarning("CylinderCollider: direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CylinderCollider::DescribeShape(std::vector<ShapePart>& out) const {
    ShapePart p;
    p.kind = ShapePart::Kind::Cylinder;
    p.center = center_;
    // Packed as for a capsule: radius in size.x, height in size.y, with the axis passed
    // separately.
    p.size = Vec3(radius_, height_, 0.0f);
    p.axis = direction_;
    out.push_back(p);
}

}  // namespace engine
