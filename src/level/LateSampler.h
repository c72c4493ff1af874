#pragma once
// The run recorder's late moment of the frame (RunRecorder::SampleLate): the
// level builder places it after the level's drivers and before the train, so
// that it sees what the keyboard and the drivers changed in this frame before
// the train reads its lever.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class RunRecorder;

class LateSampler : public engine::Component {
public:
    engine::Ref<RunRecorder> recorder;

    void Update() override;
};

}  // namespace game
