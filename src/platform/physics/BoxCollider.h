#pragma once
#include "platform/physics/Collider.h"

namespace engine {

/// A box of `size` (metres, full extents) centred at `center` in its object's frame.
class BoxCollider : public Collider {
public:
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

    void DescribeShape(std::vector<ShapePart>& out) const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
