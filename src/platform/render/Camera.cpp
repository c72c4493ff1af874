/*
 * Turns a camera's pose, lens and viewport into matrices, picking rays and screen points, and
 * chooses the camera of highest depth. WorldToScreenPoint goes through the view and projection
 * matrices, while ScreenPointToRay works straight from the field of view and the object's pose.
 * Both must keep the same viewport mapping and +z forward, or picking no longer matches the
 * picture.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(nearClip > 0.0f) || !(farClip > nearClip)) {
        LogWarning("Camera::SetClipPlanes: needs 0 < near < far; kept the old planes");
        return;
    }
    near_ = nearClip;
    far_ = farClip;
}

void Camera::LookAt(const Vec3& target, const Vec3& up) { GetTransform().LookAt(target, up); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, so a scaled parent does not stretch the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our cameras look along +z; OpenGL's view looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(fieldOfView_ * kDegToRad, aspect > 0.0f ? aspect : 1.0f, near_, far_);
}

float Camera::Aspect(const Vec2& screenSize) const {
    const float w = screenSize.x * viewport_.z;
    const float h = screenSize.y * viewport_.w;
    return h > 0.0f ? w / h : 1.0f;
}

Ray Camera::ScreenPointToRay(const Vec2& pixelBottomLeft, const Vec2& screenSize) const {
    const float vw = std::max(1.0f, screenSize.x * viewport_.z);
    const float vh = std::max(1.0f, screenSize.y * viewport_.w);
    const float nx = 2.0f * (pixelBottomLeft.x - screenSize.x * viewport_.x) / vw - 1.0f;
    const float ny = 2.0f * (pixelBottomLeft.y - screenSize.y * viewport_.y) / vh - 1.0f;
    const float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    // A point on the plane one unit ahead. With 60° on a full 800×600 screen, pixel (600, 300)
    // gives nx 0.5 and x = 0.5 · 0.577 · 1.333 = 0.385.
    const Vec3 local(nx * tanHalf * (vw / vh), ny * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // `local` has z = 1, so scaling it by the near distance lands exactly on the near plane.
    ray.origin = t.Position() + rotation * (local * near_);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(Aspect(screenSize)) * view;
    const float depth = -view.z;
    // A point level with the camera has no projection; dividing by its w would blow up.
    if (std::fabs(clip.w) < 1e-9f) return Vec3(0.0f, 0.0f, depth);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const float x = screenSize.x * (viewport_.x + viewport_.z * (ndc.x * 0.5f + 0.5f));
    const float y = screenSize.y * (viewport_.y + viewport_.w * (ndc.y * 0.5f + 0.5f));
    return Vec3(x, y, depth);
}

namespace {
void PickHighest(const std::vector<Camera*>& cameras, Camera*& best) {
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (best == nullptr || c->Depth() > best->Depth()) best = c;
    }
}
}  // namespace

Camera* Camera::Current(Scene& scene) {
    std::vector<Camera*> cameras;
    scene.CollectObjectsOfType<Camera>(cameras);
    Camera* best = nullptr;
    PickHighest(cameras, best);
    return best;
}

Camera* Camera::Current(Engine& engine) {
    Camera* best = nullptr;
    for (Scene* scene : engine.Scenes().LoadedScenes()) {
        std::vector<Camera*> cameras;
        scene->CollectObjectsOfType<Camera>(cameras);
        // `best` carries over between scenes, so a tie stays with the earlier scene.
        PickHighest(cameras, best);
    }
    return best;
}

}  // namespace engine
