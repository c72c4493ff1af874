#pragma once
// The scene's registry of walker paths by name. On creation it registers each
// direct child of its object and sets up the tweening library (automatic
// overwriting on). The registry is one for the whole program; destroying a
// registry component empties it.

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "waypoints/PathManager.h"

namespace game {

class WaypointManager : public engine::Component {
public:
    /// Path name → path. Walkers do not read it: they hold their path directly.
    static std::map<std::string, engine::Ref<PathManager>> Paths;

    /// Registers `path` under its name, first dropping every "(Clone)" from the
    /// object's name (the object is renamed). A name already registered, or an
    /// object without a PathManager on it or its children, is logged and skipped.
    static void AddPath(engine::GameObject* path);
    /// Empties the registry (tests).
    static void ResetPaths() { Paths.clear(); }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
