/*
 * Walks the object trees of the loaded scenes and sorts their enabled render components by kind
 * into flat lists. The lists hold raw pointers, so they must be collected again once components or
 * scenes have gone.
 */
#include "platform/render/FrameObjects.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

void CollectFrom(const GameObject& object, FrameObjects& out) {
    // Returning here also skips the children, so a whole subtree drops out with its inactive or
    // dying root.
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        Component* component = c.get();
        if (auto* m = dynamic_cast<MeshRenderer*>(component)) {
            out.meshes.push_back(m);
        } else if (auto* i = dynamic_cast<InstancedMeshRenderer*>(component)) {
            out.instanced.push_back(i);
        } else if (auto* l = dynamic_cast<Light*>(component)) {
            out.lights.push_back(l);
        } else if (auto* cam = dynamic_cast<Camera*>(component)) {
            out.cameras.push_back(cam);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) CollectFrom(child->GetGameObject(), out);
}

}  // namespace

void FrameObjects::Collect(Engine& engine) {
    meshes.clear();
    instanced.clear();
    lights.clear();
    cameras.clear();
    for (Scene* scene : engine.Scenes().LoadedScenes()) {
        for (const GameObject* root : scene->RootObjects()) CollectFrom(*root, *this);
    }
    // The stable sort keeps cameras of equal depth in the order they were found, so their drawing
    // order does not change from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
}

}  // namespace engine
