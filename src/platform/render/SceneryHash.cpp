/*
 * Folds each scene's name and, for each instanced renderer in it, the object name, copy count and
 * pose numbers into one running hash, so the order of scenes and renderers counts too.
 */
#include "platform/render/SceneryHash.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/PositionHash.h"
#include "platform/core/Scene.h"
#include "platform/render/InstancedMeshRenderer.h"

namespace engine {

std::uint64_t SceneryHash(std::span<const Scene* const> scenes) {
    Fnv1a h;
    for (const Scene* scene : scenes) {
        if (scene == nullptr) continue;
        h.Add(scene->Name());
        std::vector<InstancedMeshRenderer*> renderers;
        scene->CollectObjectsOfType(renderers, true);
        for (const InstancedMeshRenderer* r : renderers) {
            h.Add(r->GetGameObject().Name());
            // The count goes in before the poses, so it marks where one renderer's copies end.
            h.Add(static_cast<std::uint64_t>(r->Count()));
            for (const Mat4& pose : r->Poses()) {
                for (int column = 0; column < 4; ++column) {
                    for (int row = 0; row < 4; ++row) h.Add(pose[column][row]);
                }
            }
        }
    }
    return h.Value();
}

}  // namespace engine
