/*
 * Sums up a scene's drawing load by collecting its plain and instanced renderers and passing their
 * near and far meshes through one shared set of pointers.
 */
#include "platform/render/SceneFootprint.h"

#include <unordered_set>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

SceneFootprint SceneFootprint::Of(const Scene& scene) {
    SceneFootprint f;
    f.objects = scene.ObjectCount();
    std::unordered_set<const Mesh*> seen;
    // The insert succeeds only the first time a mesh is met, so a mesh of 24 vertices used by ten
    // renderers adds 24; a missing mesh adds nothing.
    auto count = [&](const MeshPtr& mesh) {
        if (mesh != nullptr && seen.insert(mesh.get()).second) f.vertices += mesh->VertexCount();
    };
    std::vector<MeshRenderer*> meshes;
    scene.CollectObjectsOfType(meshes, true);
    for (const MeshRenderer* r : meshes) {
        count(r->GetMesh());
        count(r->FarMesh());
    }
    std::vector<InstancedMeshRenderer*> copies;
    scene.CollectObjectsOfType(copies, true);
    for (const InstancedMeshRenderer* r : copies) {
        count(r->GetMesh());
        count(r->FarMesh());
        f.instances += r->Count();
    }
    return f;
}

}  // namespace engine
