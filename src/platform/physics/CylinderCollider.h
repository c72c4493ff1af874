#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A cylinder of `radius` and `height` (metres),
/// its axis along the object's x (direction 0), y (1, the default) or z (2), centred at `center`.
class CylinderCollider : public Collider {
public:
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    void DescribeShape(std::vector<ShapePart>& out) const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 1.0f;
    int direction_ = 1;
};

}  // namespace engine
