#pragma once
// The OpenAL Soft sound device behind AudioBackend. OpenAL's headers stay in the .cpp.

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

/// Opens the default output device. Null (and `error`) when no device opens.
/// Honours ALSOFT_DRIVERS (for example "null" for a device that mixes into nothing).
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error);

/// Opens a loopback device (ALC_SOFT_loopback) that mixes only when asked, through
/// RenderOpenAlLoopback, at `sampleRate` in stereo. Null (and `error`) when unavailable.
std::unique_ptr<AudioBackend> MakeOpenAlLoopbackBackend(int sampleRate, std::string* error);

/// Mixes the next `frames` frames of a loopback backend into `mono` (left and right
/// averaged, in [-1, 1]). False when `backend` is not a loopback OpenAL backend.
bool RenderOpenAlLoopback(AudioBackend& backend, float* mono, int frames);

}  // namespace engine
