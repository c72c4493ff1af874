#pragma once
// Desktop keys beside the touch controls, acting through the same widgets and
// operations: W/S or Up/Down move the visible throttle lever, Space holds the
// brake, H holds the horn, R flips the visible gear toggle, L the headlight,
// C the camera view, 1 / 2 / 3 (and Q / E) choose left, straight on or right
// for the next junction, and Escape (the back key) pauses or resumes, and on the
// complete or failed card does what the card's HOME does.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SoundManager;
class TrainController;

class KeyboardControls : public engine::Component {
public:
    /// Lever travel per second while W/S is held (0–1 range).
    static constexpr float kLeverRate = 0.6f;

    /// The key help on the screen: hidden until a key other than the back key has
    /// gone down in this run (never on a phone, which has only its back key).
    std::vector<engine::GameObject*> keyHelp;
    /// The level's driver controls and train sound; set by the level builder.
    engine::Ref<TrainController> controller;
    engine::Ref<SoundManager> sound;
    /// The keys listed on the pause card: hidden like keyHelp until a keyboard is used.
    std::vector<engine::GameObject*> pauseKeyHelp;
    /// What shares keyHelp's place on the screen (the stop bar): while one of
    /// these is shown, the key help stands aside.
    std::vector<engine::GameObject*> keyHelpGivesWay;

    void Start() override;
    void Update() override;

private:
    void FlipGear();
    /// The back key: resumes from the pause card, takes a result card's HOME, else pauses.
    void PauseOrResume();

    bool braking_ = false;
    bool horn_ = false;
    bool keyboardSeen_ = false;
};

}  // namespace game
