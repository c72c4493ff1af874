/*
 * Sets up a scene's two kinds of sound: interface feedback and looping music. The feedback pass
 * gathers the buttons that exist when it runs, gives each a bounce component and hooks a listener
 * onto its press event; one shared source plays the click for all of them. Buttons created later
 * stay silent, so it has to run after the interface is built.
 */
#include "scenes/kit/SceneSound.h"

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressBounce.h"

namespace game::kit {

using namespace engine;

AudioSource* AddButtonFeedback(Scene& scene) {
    auto* click = scene.CreateObject("UiClick")->AddComponent<AudioSource>();
    click->SetVolume(0.6f);
    const std::shared_ptr<const AudioClip> clip = SynthClips::ButtonClick();
    std::vector<Button*> buttons;
    scene.CollectObjectsOfType(buttons, true);
    for (Button* b : buttons) {
        PressBounce* bounce = b->GetGameObject().GetComponent<PressBounce>();
        // A button that already has a bounce keeps it, so one press never drives two of them.
        if (bounce == nullptr) bounce = b->GetGameObject().AddComponent<PressBounce>();
        b->OnPressed().AddListener(
            [click, clip, bounce] {
                click->PlayOneShot(clip);
                bounce->Press();
            },
            click);
    }
    return click;
}

AudioSource* AddSceneMusic(Scene& scene, std::shared_ptr<AudioClip> clip, float volume, const char* name) {
    auto* music = scene.CreateObject(name)->AddComponent<AudioSource>();
    music->SetChannel(AudioChannel::Music);
    music->SetClip(std::move(clip));
    music->SetLoop(true);
    music->SetVolume(volume);
    music->SetPlayOnAwake(true);
    return music;
}

}  // namespace game::kit
