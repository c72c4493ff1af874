/*
 * Paints the sky with one triangle that covers the whole viewport, after the other geometry, so
 * that the depth test keeps it off the pixels already taken. Init has to succeed with a GL context
 * current before Draw is called, because Draw relies on the uniform locations stored there. Draw
 * leaves depth testing on with GL_LEQUAL, depth writes on, and blending and face culling off.
 */
#include "platform/render/SkyPass.h"

#include "platform/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderSources.h"

namespace engine {

SkyPass::~SkyPass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::Init(bool gles, std::string* error) {
    if (!program_.Build(gles, shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // No attributes are set up in it: Draw uses no vertex buffer, but a core profile still refuses
    // to draw without a bound vertex array.
    glGenVertexArrays(1, &vao_);
    uInverse_ = program_.Uniform("uInverseViewProjection");
    uCamera_ = program_.Uniform("uCameraPosition");
    uTop_ = program_.Uniform("uTop");
    uHorizon_ = program_.Uniform("uHorizon");
    uGround_ = program_.Uniform("uGround");
    uSunDir_ = program_.Uniform("uSunDirection");
    uSunColour_ = program_.Uniform("uSunColour");
    uSunDisc_ = program_.Uniform("uSunDisc");
    return true;
}

void SkyPass::Draw(const Mat4& viewProjection, const Vec3& cameraPosition, const RenderSettings& settings,
                   const Vec3& sunDirection, const Vec3& sunColour) {
    program_.Use();
    const Mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(uInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(uCamera_, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(uTop_, 1, glm::value_ptr(settings.skyTop));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(settings.skyHorizon));
    glUniform3fv(uGround_, 1, glm::value_ptr(settings.skyGround));
    glUniform3fv(uSunDir_, 1, glm::value_ptr(sunDirection));
    glUniform3fv(uSunColour_, 1, glm::value_ptr(sunColour));
    glUniform1i(uSunDisc_, settings.skySunDisc && glm::length(sunColour) > 0.0f ? 1 : 0);
    // Drawn at the far plane: only where nothing nearer has been drawn.
    glEnable(GL_DEPTH_TEST);
    // GL_LESS would reject a sky whose depth equals the cleared depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so a mask left off would stop the next depth clear.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
