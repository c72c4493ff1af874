#pragma once
// What a built scene holds for drawing, counted: its objects, the vertices of
// every mesh its renderers use (a mesh shared by many renderers counted once)
// and the copies its instanced renderers draw. The level readers' budgets are
// checked against it: whatever a builder makes shows here.

#include <cstddef>

namespace engine {

class Scene;

struct SceneFootprint {
    std::size_t objects = 0;
    std::size_t vertices = 0;   ///< of the distinct meshes, far meshes included
    std::size_t instances = 0;  ///< copies drawn by instanced renderers

    /// Counts `scene`, inactive objects included.
    static SceneFootprint Of(const Scene& scene);
};

}  // namespace engine
