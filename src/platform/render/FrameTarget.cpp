/*
 * Builds and drives the offscreen framebuffer of a frame. Ensure() settles the size and sample
 * count and calls Create(), which makes the GL objects or frees what it had begun; drawing then
 * goes to the buffer that Bind() selects. Present(), StretchInto(), Read() and Picture() hand the
 * finished frame on, going through Resolved() where multisampled pixels must first be merged into
 * a single-sampled buffer. A handle of 0 means that the object does not exist, and both the guards
 * and Free() rely on that. The calls need the GL context that owns the objects to be current, the
 * destructor's included when anything is left to free.
 */
#include "platform/render/FrameTarget.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

FrameTarget::~FrameTarget() { Free(); }

// Zeroes the handles after deleting, so a second call does nothing. The size and sample fields
// stay as they are, because Create() calls this first and then allocates from width_ and height_.
void FrameTarget::Free() {
    if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
    if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (resolveColour_ != 0) glDeleteRenderbuffers(1, &resolveColour_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = texture_ = 0;
}

void FrameTarget::Release() {
    Free();
    width_ = height_ = requested_ = samples_ = 0;
}

namespace {

/// A texture of `width` × `height` RGBA pixels to draw a frame into, filtered smoothly.
GLuint MakeFrameTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it; the pixels are undefined until
    // something is drawn or blitted in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mipmap levels. This texture has level 0 alone, so
    // without a plain filter it would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

bool FrameTarget::Ensure(int width, int height, int samples, bool asTexture) {
    // The wish is compared, not the count in use: if 8 samples were asked for and 4 granted,
    // requested_ stays 8 and the next call with 8 still matches. After a failed Create() drawFbo_
    // is 0, so the same request is tried again.
    if (width == width_ && height == height_ && samples == requested_ && asTexture == asTexture_ && drawFbo_ != 0) {
        return true;
    }
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    requested_ = samples;
    asTexture_ = asTexture;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a GL limit of 4, a wish of 8 becomes 4 and a wish of 0 becomes 1.
    const int wanted = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (wanted > 1 && Create(wanted, asTexture)) return true;
    if (wanted > 1) LogWarning("multisampled framebuffer refused; drawing without multisampling");
    return Create(1, asTexture);
}

// Makes the draw buffer and, for more than one sample, a second single-sampled buffer to resolve
// into. Freeing first also zeroes texture_, which the choice of colour attachment below depends
// on.
bool FrameTarget::Create(int samples, bool asTexture) {
    Free();
    samples_ = samples;
    if (asTexture && samples <= 1) {
        texture_ = MakeFrameTexture(width_, height_);
    } else {
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        // A count of 0 asks for ordinary single-sampled storage, while 1 would already count as a
        // multisampled request. Colour and depth must use the same count or the framebuffer is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width_, height_);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width_,
                                     height_);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (texture_ != 0 && samples <= 1) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Multisampled pixels cannot be read back or sampled as an ordinary texture, so the finished
    // frame needs its own single-sampled colour buffer. It has no depth, since only colour is
    // copied into it. With asTexture the texture belongs here and not on the draw buffer.
    if (ok && samples > 1) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        if (asTexture) {
            texture_ = MakeFrameTexture(width_, height_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        } else {
            glGenRenderbuffers(1, &resolveColour_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        }
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused multisampled attempt is no error yet, because Ensure() tries again with one
    // sample; only that last attempt logs one.
    if (!ok) {
        Free();
        if (samples == 1) LogError("cannot create the frame's framebuffer");
    }
    return ok;
}

void FrameTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

// With multisampling each call copies the frame again, so the result matches what has been drawn
// so far. That path leaves the draw buffer bound for reading and the resolve buffer for drawing,
// so callers bind what they need afterwards.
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
    // Source and destination rectangles are equal because a blit from a multisampled buffer may
    // not scale. Where the draw buffer is the source, this blit does the resolving itself.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::StretchInto(const FrameTarget& dest) const {
    if (drawFbo_ == 0 || dest.drawFbo_ == 0) return;
    // Resolving first is what permits the scaling below, which GL refuses for a multisampled
    // source.
    const GLuint source = Resolved();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.drawFbo_);
    const bool same = width_ == dest.width_ && height_ == dest.height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, dest.width_, dest.height_, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

unsigned int FrameTarget::Picture() const {
    if (texture_ == 0) return 0;
    (void)Resolved();
    // The resolve was run only for its effect on texture_; this undoes the bindings it may have
    // left.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture_;
}

std::vector<std::uint8_t> ReadFramebufferTopDown(int width, int height) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> rgba(bottomUp.size());
    // GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from input row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return rgba;
}

bool FrameTarget::Read(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (drawFbo_ == 0) return false;
    // Resolved() runs before the bind takes effect, so its own change of the read binding is
    // overridden here. When there is no frame the outputs are left untouched.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
    rgba = ReadFramebufferTopDown(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = width_;
    height = height_;
    return true;
}

}  // namespace engine
