#pragma once
// Makes one of three cameras of a scene the enabled one, on request of the
// controls the scene binds to it.

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class cameraswitch : public engine::Component {
public:
    /// At least three cameras (scene data).
    std::vector<engine::Camera*> cams;

    /// Enables camera 0, then disables cameras 1 and 2.
    void camMainMove();
    /// Disables camera 0, enables camera 1, disables camera 2.
    void camOneMove();
    /// Disables cameras 0 and 1, enables camera 2.
    void camTwoMove();

    /// camMainMove, camOneMove, camTwoMove.
    const engine::OperationTable* Operations() const override;

private:
    void Enable(size_t index, bool enabled);
};

}  // namespace game
