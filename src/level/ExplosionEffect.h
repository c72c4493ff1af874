#pragma once
// The "Explosion" template: a puff of fire and smoke balls that swell and rise
// for kSeconds of game time, then the object removes itself.

#include "core/SceneIds.h"
#include "platform/core/Component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ExplosionEffect : public engine::Component {
public:
    static constexpr const char* kTemplateName = ObjectNames::kExplosion;
    static constexpr double kSeconds = 1.6;

    /// Registers the template with the engine's resources.
    static void RegisterTemplate(engine::Engine& engine);

    void Update() override;

private:
    double age_ = 0.0;
};

}  // namespace game
