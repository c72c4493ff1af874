/*
 * Keeps an ordered list of enabled canvases, stored once per engine in its services. It holds
 * Refs, so a destroyed canvas reads as null and is skipped.
 */
#include "platform/ui/CanvasRegistry.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Of(Engine& engine) {
    if (CanvasRegistry* r = engine.GetServices().Get<CanvasRegistry>()) return *r;
    auto registry = std::make_shared<CanvasRegistry>();
    engine.GetServices().Set<CanvasRegistry>(registry);
    return *registry;
}

void CanvasRegistry::Add(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_) {
        // Adding twice keeps the first position; only a remove and a new add move a canvas to the
        // end.
        if (c.Get() == &canvas) return;
    }
    canvases_.emplace_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.Get() == nullptr || c.Get() == &canvas; });
}

std::vector<Canvas*> CanvasRegistry::Canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (Canvas* p = c.Get()) out.push_back(p);
    }
    return out;
}

}  // namespace engine
