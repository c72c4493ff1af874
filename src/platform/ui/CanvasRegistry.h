#pragma once
// The enabled canvases of one scene, in the order they were enabled. Kept by the
// canvases themselves so that the UI system finds them without searching the scene.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace engine {

class Canvas;

class CanvasRegistry : public SceneExtension {
public:
    explicit CanvasRegistry(Scene& /*scene*/) {}
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Live canvases in enable order (destroyed ones are skipped).
    std::vector<Canvas*> Canvases() const;

private:
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
