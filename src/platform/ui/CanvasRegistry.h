#pragma once
// The enabled canvases of an engine, in the order they were enabled. Kept by the
// canvases themselves (in the engine's services) so that the UI system finds
// them without searching the scenes, also after a canvas moved to the scene
// that survives scene changes.

#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Canvas;
class Engine;

class CanvasRegistry {
public:
    /// The engine's registry, created on first use.
    static CanvasRegistry& Of(Engine& engine);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Live canvases in enable order (destroyed ones are skipped).
    std::vector<Canvas*> Canvases() const;

private:
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
