/*
 * Turns a list of UI quads into triangles and draws them over whatever the framebuffer already
 * holds. Init has to succeed first: it builds the shader and records the vertex layout. Draw then
 * expands the quads into one vertex array through AddQuad, uploads it in one go and issues a draw
 * call per run of quads that can share a texture. List order is kept throughout, because with the
 * depth test off later quads simply cover earlier ones.
 */
#include "platform/render/UiPass.h"

#include "platform/render/GlApi.h"

#include <cmath>
#include <cstddef>

#include "platform/render/GlResourceCache.h"
#include "platform/render/ShaderSources.h"

namespace engine {

// Both ids stay 0 until Init makes them, so a pass that was never set up deletes nothing here.
// After Init, the GL context must still be current.
UiPass::~UiPass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

bool UiPass::Init(bool gles, std::string* error) {
    if (!program_.Build(gles, shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    uScreen_ = program_.Uniform("uScreenSize");
    uTexture_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, textured)));
    glBindVertexArray(0);
    return true;
}

void UiPass::AddQuad(const UiQuad& q) {
    const float x0 = q.rect.x;
    const float y0 = q.rect.y;
    const float x1 = q.rect.x + q.rect.z;
    const float y1 = q.rect.y + q.rect.w;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the picture's top.
    Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {{q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}, {q.uv.x, q.uv.y}};
    if (q.rotationDegrees != 0.0f) {
        // The pivot is a fraction of the rect: for a rect at (10, 20) of 100 × 50, pivot (0.5,
        // 0.5) is the pixel (60, 45).
        const Vec2 pivot(x0 + q.rect.z * q.pivot.x, y0 + q.rect.w * q.pivot.y);
        // Positive angles turn counter-clockwise on screen.
        const float c = std::cos(q.rotationDegrees * kDegToRad);
        const float s = std::sin(q.rotationDegrees * kDegToRad);
        for (Vec2& corner : p) {
            const Vec2 d = corner - pivot;
            corner = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    // Two triangles along the diagonal 0–2. Draw relies on exactly six vertices a quad when it
    // turns quad indices into vertex offsets.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const float textured = !q.texture ? 0.0f : (q.texture->Channels() == 1 ? 2.0f : 1.0f);
    for (int i : order) {
        vertices_.push_back(
            {p[i].x, p[i].y, uv[i].x, uv[i].y, q.colour.r, q.colour.g, q.colour.b, q.colour.a, textured});
    }
}

int UiPass::Draw(const UiDrawList& list, int width, int height, GlResourceCache& cache) {
    if (list.quads.empty()) return 0;
    vertices_.clear();
    for (const UiQuad& q : list.quads) AddQuad(q);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);

    // One draw per run of quads that share a texture; plain quads join any run.
    int draws = 0;
    size_t runStart = 0;
    TexturePtr runTexture;
    const auto flush = [&](size_t end) {
        if (end == runStart) return;
        glBindTexture(GL_TEXTURE_2D, cache.Texture(runTexture));  // white when the run has none
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6), static_cast<GLsizei>((end - runStart) * 6));
        ++draws;
        runStart = end;
        runTexture.reset();
    };
    // For quads A, plain, A, B the plain one is passed over, B differs from A and flushes quads
    // 0–2, and the last flush draws B: two calls.
    for (size_t i = 0; i < list.quads.size(); ++i) {
        const TexturePtr& texture = list.quads[i].texture;
        if (!texture) continue;
        if (runTexture && texture != runTexture) flush(i);
        runTexture = texture;
    }
    flush(list.quads.size());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return draws;
}

}  // namespace engine
