/*
 * Assembles the garage scene from its builders. The shed comes first because its camera anchors
 * and exhibits feed both the camera script and the selection controller. The screen comes after
 * those two, since it fills the controller's widget fields and its root object goes back to the
 * camera script.
 */
#include "scenes/garage/GarageScene.h"

#include "core/SceneNames.h"
#include "meta/SelectionTrainScript.h"
#include "meta/TrainSelectionCamera.h"
#include "meta/TrainSelectionHandler.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "scenes/garage/GarageCatalogue.h"
#include "scenes/garage/GarageHud.h"
#include "scenes/garage/GarageShed.h"
#include "scenes/kit/SceneSound.h"

namespace game {

void BuildGarageScene(engine::Scene& scene) {
    engine::Engine::BuildScope build(scene.GetEngine());
    const GarageShed shed = BuildGarageShed(scene);

    engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
    // Starts on the resting anchor, 15 m above and 12 m behind the turntable's centre, so the
    // opening view already agrees with the anchors given to the script below.
    cameraObject->GetTransform().SetPosition(shed.overview->GetTransform().Position());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.3f, 400.0f);
    camera->LookAt(shed.overviewTarget->GetTransform().Position());
    auto* view = cameraObject->AddComponent<TrainSelectionCamera>();
    view->_StaticPos = shed.overview;
    view->target = shed.overviewTarget;
    view->fHeightDamping = 3.0f;
    view->rotationDamping = 4.0f;

    auto* garage = scene.CreateObject("TrainSelectionHandler")->AddComponent<TrainSelectionHandler>();
    garage->camRef = view;
    // The three lists run in parallel: entry 2 of each belongs to exhibit 2, so every pass must
    // append to all of them.
    for (int i = 0; i < GarageCatalogue::kCount; ++i) {
        SelectionTrainScript* exhibit = shed.exhibits[static_cast<size_t>(i)];
        garage->trainSelectRef.emplace_back(exhibit);
        // The controller's viewpoint is the exhibit's own front-view point, so both pulls agree.
        garage->_Target.emplace_back(exhibit->TrainFrontViewCameraPos);
        garage->trainPrice.push_back(GarageCatalogue::Price(i));
    }
    view->trainSelectionUI = BuildGarageHud(scene, *garage);
    kit::AddSceneMusic(scene, engine::SynthClips::GarageMusic(), 0.6f);
    kit::AddButtonFeedback(scene);

    // The device's back key closes an open pop-up, or does what BACK does.
    if (engine::InputSystem* input = engine::InputSystem::Of(scene.GetEngine())) {
        // The lambda keeps a bare pointer to the controller, so the binding must not outlive it.
        input->BindKey(engine::Key::Back, [garage] { garage->OnBackKey(); }, garage);
    }
}

void RegisterGarageScene(engine::Engine& engine) { engine.Scenes().Register(SceneNames::kTrainSelection, &BuildGarageScene); }

}  // namespace game
