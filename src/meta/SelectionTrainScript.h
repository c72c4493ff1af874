#pragma once
// One locomotive exhibit of the garage. It remembers where its front-view
// camera point stood when the exhibit was created, so that the garage can put
// a point that a drag has moved back in its place.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class SelectionTrainScript : public engine::Component {
public:
    /// Local position of `TrainFrontViewCameraPos` when the exhibit was created.
    engine::Vec3 _startPos{0.0f};
    /// Scene data: the exhibit's front-view camera point (the garage camera's
    /// anchor while this locomotive is selected; a drag moves it).
    engine::Ref<engine::GameObject> TrainFrontViewCameraPos;
    /// Scene data: the point on the locomotive that the front view looks at.
    engine::Ref<engine::GameObject> TrainEngineTarget;

    /// Makes the exhibit's object a child of `_parent` (keeping its world pose).
    void setParent(engine::GameObject* _parent);
    /// Puts `TrainFrontViewCameraPos` back at `_startPos` (local position).
    void ResetToOriginalPos();

    void Awake() override;
};

}  // namespace game
