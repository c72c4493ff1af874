/*
 * Creates the two objects afresh at each call; sorting out duplicates is left to the components
 * themselves.
 */
#include "core/RunLongObjects.h"

#include "core/GameManager.h"
#include "core/MyAppStart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

void AddRunLongObjects(engine::Scene& scene) {
    scene.CreateObject("GameManager")->AddComponent<GameManager>();
    scene.CreateObject("AppStart")->AddComponent<MyAppStart>();
}

}  // namespace game
