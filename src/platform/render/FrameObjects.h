#pragma once
// What the loaded scenes hold to draw this frame (renderer-internal): the
// enabled render components on active objects, gathered once per frame.

#include <vector>

namespace engine {

class Camera;
class Engine;
class InstancedMeshRenderer;
class Light;
class MeshRenderer;

struct FrameObjects {
    std::vector<MeshRenderer*> meshes;
    std::vector<InstancedMeshRenderer*> instanced;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;  ///< in drawing order (increasing depth)

    /// Refills the lists from the engine's loaded scenes.
    void Collect(Engine& engine);
};

}  // namespace engine
