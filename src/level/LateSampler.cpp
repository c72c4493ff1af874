/*
 * Passes its frame update on to the recorder while that exists.
 */
#include "level/LateSampler.h"

#include "level/RunRecorder.h"

namespace game {

void LateSampler::Update() {
    if (RunRecorder* r = recorder.Get()) r->SampleLate();
}

}  // namespace game
