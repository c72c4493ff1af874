/*
 * Keeps the copies in two parallel lists, one pose and one colour under the same index. Changing
 * poses only marks the bounds dirty; LocalBounds() works them out when next asked, so many edits
 * cost one pass over the copies.
 */
#include "platform/render/InstancedMeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/BoundsMath.h"

namespace engine {

size_t InstancedMeshRenderer::Add(const Mat4& localPose, const Vec4& colour) {
    poses_.push_back(localPose);
    colours_.push_back(colour);
    boundsDirty_ = true;
    return poses_.size() - 1;
}

size_t InstancedMeshRenderer::Add(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec4& colour) {
    // Read right to left: the copy is scaled first, then rotated, then moved.
    const Mat4 pose = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
    return Add(pose, colour);
}

void InstancedMeshRenderer::Clear() {
    poses_.clear();
    colours_.clear();
    boundsDirty_ = true;
}

void InstancedMeshRenderer::SetPose(size_t index, const Mat4& localPose) {
    if (index >= poses_.size()) {
        LogWarning("InstancedMeshRenderer::SetPose: index out of range");
        return;
    }
    poses_[index] = localPose;
    boundsDirty_ = true;
}

void InstancedMeshRenderer::SetColour(size_t index, const Vec4& colour) {
    if (index >= colours_.size()) {
        LogWarning("InstancedMeshRenderer::SetColour: index out of range");
        return;
    }
    // Colours do not affect the bounds, so nothing is marked dirty.
    colours_[index] = colour;
}

const Bounds& InstancedMeshRenderer::LocalBounds() const {
    if (!boundsDirty_) return bounds_;
    boundsDirty_ = false;
    bounds_ = Bounds{};
    if (!mesh_ || poses_.empty()) return bounds_;
    bool first = true;
    for (const Mat4& pose : poses_) {
        const Bounds b = TransformBounds(mesh_->GetBounds(), pose);
        // The first box starts the union, so the default Bounds takes no part in it.
        if (first) {
            bounds_ = b;
            first = false;
        } else {
            bounds_.min = glm::min(bounds_.min, b.min);
            bounds_.max = glm::max(bounds_.max, b.max);
        }
    }
    return bounds_;
}

}  // namespace engine
