#include "meta/ScaleEffectHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void ScaleEffectHandler::OnEnable() {
    if (myAnimator) myAnimator->SetEnabled(false);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    if (tweens.IsTweening(GetGameObject())) tweens.Kill(GetGameObject());
    GetTransform().SetLocalScale(engine::Vec3(1.0f));
    engine::TweenParams p;
    p.duration = scaleTime;
    p.delay = scaleDelay;
    p.owner = this;
    // Like a message to the object: a hidden panel does not hear of the end, so its
    // animator stays off until a later showing completes its growth.
    p.onComplete = [this] {
        if (GetGameObject().ActiveInHierarchy()) TweenComplete();
    };
    tweens.ScaleFrom(GetGameObject(), engine::Vec3(0.0f), p);
}

void ScaleEffectHandler::TweenComplete() {
    if (myAnimator) myAnimator->SetEnabled(true);
}

}  // namespace game
