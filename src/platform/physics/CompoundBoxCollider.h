#pragma once
// Many boxes acting as one collider: enabled, disabled and reported together
// (a run of guide walls, a building made of blocks).

#include "platform/physics/Collider.h"

namespace engine {

class CompoundBoxCollider : public Collider {
public:
    struct Box {
        Vec3 center{0.0f};               ///< in the object's frame
        Vec3 size{1.0f};                 ///< full extents, metres
        Quat rotation = QuatIdentity();  ///< in the object's frame
    };

    void AddBox(const Vec3& center, const Vec3& size, const Quat& rotation = QuatIdentity());
    void SetBoxes(std::vector<Box> boxes);
    void Clear();
    const std::vector<Box>& Boxes() const { return boxes_; }

    void DescribeShape(std::vector<ShapePart>& out) const override;

private:
    std::vector<Box> boxes_;
};

}  // namespace engine
