#pragma once
// The OpenAL Soft sound device behind AudioBackend. OpenAL's headers stay in the .cpp.

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

struct OpenAlOptions {
    /// A sound whose clip is still to be made (a deferred clip: synthesised music,
    /// the train's loops) starts at the second frame end after it was started (a
    /// sound started while the first scene is built, after the first frame is
    /// shown) instead of at once, one such clip a frame: a frame that starts
    /// several sounds does not wait for all of them to be made, and the page's
    /// first frame comes sooner (a browser plays no sound before the player's
    /// first touch anyway).
    bool makeClipsInLaterFrames = false;
};

/// Opens the default output device. Null (and `error`) when no device opens.
/// Honours ALSOFT_DRIVERS (for example "null" for a device that mixes into nothing).
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error, const OpenAlOptions& options = {});

/// Opens a loopback device (ALC_SOFT_loopback) that mixes only when asked, through
/// RenderOpenAlLoopback, at `sampleRate` in stereo. Null (and `error`) when unavailable.
std::unique_ptr<AudioBackend> MakeOpenAlLoopbackBackend(int sampleRate, std::string* error,
                                                        const OpenAlOptions& options = {});

/// Mixes the next `frames` frames of a loopback backend into `mono` (left and right
/// averaged, in [-1, 1]). False when `backend` is not a loopback OpenAL backend.
bool RenderOpenAlLoopback(AudioBackend& backend, float* mono, int frames);

}  // namespace engine
