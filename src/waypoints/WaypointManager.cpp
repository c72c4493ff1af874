/*
 * Awake hands each direct child to AddPath, which strips the clone marks from its name and files
 * its PathManager under that name in the shared map. The name is checked before the component, so
 * a duplicate is reported as a duplicate even when it has no PathManager. OnDestroy empties the
 * whole map, whichever registry filled it.
 */
#include "waypoints/WaypointManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/tween/TweenSystem.h"

namespace game {

std::map<std::string, engine::Ref<PathManager>> WaypointManager::Paths;

namespace {
const engine::ProcessReset kResetPaths([] { WaypointManager::ResetPaths(); });
}  // namespace

void WaypointManager::AddPath(engine::GameObject* path) {
    if (path == nullptr) return;
    std::string name = path->Name();
    if (name.find("Clone") != std::string::npos) {
        static const std::string kClone = "(Clone)";
        // Each search starts again from the front, so "A(Clone)(Clone)" ends as "A". A name with
        // "Clone" but without the brackets is left as it is.
        for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
        path->SetName(name);
    }
    if (Paths.count(name) != 0) {
        engine::LogWarning("Called AddPath() but Scene already contains Path " + name + ".");
        return;
    }
    PathManager* manager = path->GetComponentInChildren<PathManager>();
    if (manager == nullptr) {
        engine::LogWarning("Called AddPath() but Transform " + name + " has no PathManager attached.");
        return;
    }
    Paths[name] = manager;
}

void WaypointManager::Awake() {
    const std::vector<engine::Transform*> children = GetTransform().Children();
    for (engine::Transform* child : children) AddPath(&child->GetGameObject());
    engine::TweenSystem::Of(GetEngine()).SetAutoOverwrite(true);
}

void WaypointManager::OnDestroy() { Paths.clear(); }

}  // namespace game
