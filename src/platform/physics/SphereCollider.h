#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A sphere of `radius` (metres) centred at `center` in its object's frame.
class SphereCollider : public Collider {
public:
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void DescribeShape(std::vector<ShapePart>& out) const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
