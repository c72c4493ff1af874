/*
 * Describes a list of boxes as one collider, one part per box in list order; an empty list adds no
 * parts.
 */
#include "platform/physics/CompoundBoxCollider.h"

namespace engine {

void CompoundBoxCollider::AddBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    boxes_.push_back(Box{center, size, rotation});
    // Reports a change for every box added, whereas SetBoxes swaps the whole list with a single
    // report.
    ShapeChanged();
}

void CompoundBoxCollider::SetBoxes(std::vector<Box> boxes) {
    boxes_ = std::move(boxes);
    ShapeChanged();
}

void CompoundBoxCollider::Clear() {
    boxes_.clear();
    ShapeChanged();
}

void CompoundBoxCollider::DescribeShape(std::vector<ShapePart>& out) const {
    for (const Box& b : boxes_) {
        ShapePart p;
        p.kind = ShapePart::Kind::Box;
        p.center = b.center;
        p.rotation = b.rotation;
        p.size = b.size;
        out.push_back(p);
    }
}

}  // namespace engine
