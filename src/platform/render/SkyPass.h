#pragma once
// Draws the sky gradient behind a camera's view (renderer-internal).

#include <string>

#include "platform/core/Math.h"
#include "platform/render/GlProgram.h"

namespace engine {

class RenderSettings;

class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Init(bool gles, std::string* error);
    /// Fills the current viewport where the depth buffer is still clear (at the far
    /// plane); `sunDirection` is the way sunlight travels.
    void Draw(const Mat4& viewProjection, const Vec3& cameraPosition, const RenderSettings& settings,
              const Vec3& sunDirection, const Vec3& sunColour);

private:
    GlProgram program_;
    unsigned int vao_ = 0;
    int uInverse_ = -1, uCamera_ = -1, uTop_ = -1, uHorizon_ = -1, uGround_ = -1, uSunDir_ = -1, uSunColour_ = -1,
        uSunDisc_ = -1;
};

}  // namespace engine
