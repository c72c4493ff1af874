/*
 * Switches a scene between three cameras. The three handlers, published by name through
 * Operations, each enable one index and disable the other two through Enable.
 */
#include "level/cameraswitch.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace game {

void cameraswitch::Enable(size_t index, bool enabled) {
    // The list is scene data, so a short or partly empty one costs a warning, not a crash: with
    // two cameras, camOneMove still swaps 0 and 1 and logs that camera 2 is missing.
    if (index >= cams.size() || cams[index] == nullptr) {
        engine::LogWarning("cameraswitch: camera " + std::to_string(index) + " is missing");
        return;
    }
    cams[index]->SetEnabled(enabled);
}

void cameraswitch::camMainMove() {
    Enable(0, true);
    Enable(1, false);
    Enable(2, false);
}

void cameraswitch::camOneMove() {
    Enable(0, false);
    Enable(1, true);
    Enable(2, false);
}

void cameraswitch::camTwoMove() {
    Enable(0, false);
    Enable(1, false);
    Enable(2, true);
}

const engine::OperationTable* cameraswitch::Operations() const {
    static const engine::OperationTable table = std::move(engine::OperationTable::For<cameraswitch>()
                                                    .Add("camMainMove", &cameraswitch::camMainMove)
                                                    .Add("camOneMove", &cameraswitch::camOneMove)
                                                    .Add("camTwoMove", &cameraswitch::camTwoMove)).Build();
    return &table;
}

}  // namespace game
