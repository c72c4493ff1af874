#pragma once
// The mini-level's sound clips, one per level (scene data).

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace game {

class Audios : public engine::Component {
public:
    static engine::Ref<Audios> instance;

    std::shared_ptr<engine::AudioClip> _trainEngine;  ///< the engine loop
    std::shared_ptr<engine::AudioClip> trainBake;     ///< the brake sound
    std::shared_ptr<engine::AudioClip> LC_Sound;      ///< level-complete jingle
    std::shared_ptr<engine::AudioClip> LF_Sound;      ///< level-fail jingle

    void Awake() override { instance = this; }
};

}  // namespace game
