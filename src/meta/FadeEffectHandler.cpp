/*
 * Drives a widget's alpha from a start value to fadeAmount whenever the object is enabled.
 * OnEnable clears old tweens, sets the start alpha and starts a new tween, whose callback writes
 * through OnUpdateProcess.
 */
#include "meta/FadeEffectHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace game {

void FadeEffectHandler::OnEnable() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    // An older tween left running would go on writing alpha against the new one.
    if (tweens.IsTweening(GetGameObject())) tweens.Kill(GetGameObject());
    // Sets the start alpha at once, so the widget already has it while fadeDelay runs.
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(StartValue()); }

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
    engine::TweenParams p;
    p.duration = _fd_time;
    p.delay = _fd_delay;
    p.ease = engine::Ease::Linear;
    p.owner = this;
    engine::TweenSystem::Of(GetEngine())
        .Value(GetGameObject(), StartValue(), _fd_Amount,
               [this](float value) {
                   // Like a message to the object: a hidden panel is left as it is.
                   if (GetGameObject().ActiveInHierarchy()) OnUpdateProcess(value);
               },
               p);
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
    // An image takes precedence: the canvas group is touched only when there is no image, and with
    // neither the call does nothing.
    if (auto* image = GetGameObject().GetComponent<engine::Image>()) {
        engine::Vec4 colour = image->Colour();
        colour.a = _value;
        image->SetColour(colour);
    } else if (auto* group = GetGameObject().GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(_value);
    }
}

}  // namespace game
