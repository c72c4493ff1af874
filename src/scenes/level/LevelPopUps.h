#pragma once
// The driving level's three pop-ups, each a full-screen shade that holds its
// panel and keeps touches off the controls below, inactive at start:
// "PausePopUp" (buttons "pResume", "pRestart", "pHome", "pSound" and the
// keyboard help), "LC_PopUp" (level complete: distance, reward and coin
// read-outs "LC_Distance", "LC_Score", "LC_TotalScore"; buttons "Next",
// "LC_Home", "Watch Video", and the run's stars and lines, LevelResult's) and "LF_PopUp" (level failed: "LF_Distance",
// "LF_Score", "LF_TotalScore"; buttons "Retry", "LF_Home", "Watch Video").
// Every button passes its own name to TrainController::OnClick.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class TrainController;

void BuildLevelPopUps(engine::Scene& scene, engine::GameObject* canvas, TrainController& controller);

}  // namespace game
