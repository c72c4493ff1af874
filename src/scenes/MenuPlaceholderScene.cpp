#include "scenes/MenuPlaceholderScene.h"

#include "platform/core/Scene.h"

namespace game {

void BuildMenuPlaceholderScene(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateObject("MenuRoot");
    scene.CreateObject("Title", root);
}

}  // namespace game
