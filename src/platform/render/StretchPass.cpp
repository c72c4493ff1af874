/*
 * Draws one texture across the viewport with a three-vertex draw that needs no vertex buffer.
 */
#include "platform/render/StretchPass.h"

#include "platform/render/GlApi.h"

#include "platform/render/ShaderSources.h"

namespace engine {

StretchPass::~StretchPass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool StretchPass::Init(bool gles, std::string* error) {
    if (!program_.Build(gles, shaders::kStretchVertex, shaders::kStretchFragment, error)) return false;
    program_.Use();
    glUniform1i(program_.Uniform("uPicture"), 0);
    // Stays without attributes, but a core profile needs some vertex array bound to draw.
    glGenVertexArrays(1, &vao_);
    return true;
}

void StretchPass::Draw(unsigned int texture) {
    program_.Use();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // A closed depth mask would also stop glClear from clearing depth; the other states stay as
    // set here.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
