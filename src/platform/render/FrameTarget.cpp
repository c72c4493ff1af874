#include "platform/render/FrameTarget.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

FrameTarget::~FrameTarget() { Free(); }

void FrameTarget::Free() {
    if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
    if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (resolveColour_ != 0) glDeleteRenderbuffers(1, &resolveColour_);
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
}

void FrameTarget::Release() {
    Free();
    width_ = height_ = requested_ = samples_ = 0;
}

bool FrameTarget::Ensure(int width, int height, int samples) {
    if (width == width_ && height == height_ && samples == requested_ && drawFbo_ != 0) return true;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    requested_ = samples;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int wanted = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (wanted > 1 && Create(wanted)) return true;
    if (wanted > 1) LogWarning("multisampled framebuffer refused; drawing without multisampling");
    return Create(1);
}

bool FrameTarget::Create(int samples) {
    Free();
    samples_ = samples;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width_,
                                     height_);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 1) {
        glGenRenderbuffers(1, &resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Free();
        if (samples == 1) LogError("cannot create the frame's framebuffer");
    }
    return ok;
}

void FrameTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

unsigned int FrameTarget::Resolved() const {
    if (samples_ <= 1) return drawFbo_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolveFbo_;
}

void FrameTarget::Present() const {
    if (drawFbo_ == 0) return;
    GLuint source = drawFbo_;
#ifdef __EMSCRIPTEN__
    // WebGL resolves multisampling only into a buffer of the same format, and the
    // page's canvas has none of its own: resolve first, then copy.
    source = Resolved();
#endif
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::StretchInto(const FrameTarget& dest) const {
    if (drawFbo_ == 0 || dest.drawFbo_ == 0) return;
    const GLuint source = Resolved();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.drawFbo_);
    const bool same = width_ == dest.width_ && height_ == dest.height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, dest.width_, dest.height_, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTarget::Read(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (drawFbo_ == 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height_));
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
    }
    width = width_;
    height = height_;
    return true;
}

}  // namespace engine
