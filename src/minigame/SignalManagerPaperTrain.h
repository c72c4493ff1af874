#pragma once
// A tappable toy signal (its object is named "Signal"): each tap turns it from
// red to green or back, showing the lamp texture on its renderer's own material.
// Cars read SignalOff in its trigger volume. Turning a signal red ends the
// first-signal hint's slow motion.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class SignalManagerPaperTrain : public engine::Component {
public:
    /// True while the signal shows red (scene data gives the first value; the
    /// scene data also gives the lamp the matching texture).
    bool SignalOff = true;
    engine::TexturePtr _red;
    engine::TexturePtr _green;

    void OnTapped() override;
    void Awake() override;

private:
    void ShowLamp(const engine::TexturePtr& texture);

    engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace game
