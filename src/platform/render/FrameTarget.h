#pragma once
// The framebuffer a frame is drawn into (renderer-internal): multisampled where
// the GL allows it, resolved to the window on Present() and kept afterwards, so
// the last frame can be read back at any time for screenshots.

#include <cstdint>
#include <vector>

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// (Re)creates the buffers when the size changed; `samples` is the wish (1 = none),
    /// lowered to what the GL offers. With `asTexture` the finished frame is a
    /// texture (Picture()) that can be drawn elsewhere. False when no framebuffer
    /// could be made.
    bool Ensure(int width, int height, int samples, bool asTexture = false);
    /// Frees the buffers (the next Ensure makes new ones).
    void Release();
    /// Makes it the target of drawing.
    void Bind() const;
    /// Copies the frame to the window's framebuffer.
    void Present() const;
    /// Stretches the frame over the whole of `dest` (smoothly when the sizes differ).
    void StretchInto(const FrameTarget& dest) const;
    /// The last frame's pixels, RGBA, top row first. False when there is none.
    bool Read(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    /// A target made with `asTexture`: the texture holding the finished frame
    /// (multisampling resolved into it first), smoothly filtered, bottom row first; 0 otherwise.
    unsigned int Picture() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    bool Create(int samples, bool asTexture);
    /// The framebuffer holding the finished frame: the draw buffer, or the
    /// resolve buffer after resolving multisampling into it.
    unsigned int Resolved() const;
    void Free();

    int width_ = 0;
    int height_ = 0;
    int requested_ = 0;
    int samples_ = 0;
    bool asTexture_ = false;
    unsigned int drawFbo_ = 0;
    unsigned int colour_ = 0;
    unsigned int depth_ = 0;
    unsigned int resolveFbo_ = 0;
    unsigned int resolveColour_ = 0;
    unsigned int texture_ = 0;  ///< with asTexture: the draw buffer's colour, or the resolve buffer's
};

/// Pixels of the framebuffer bound for reading, `width` × `height` from the
/// bottom-left corner, as RGBA with the top row first.
std::vector<std::uint8_t> ReadFramebufferTopDown(int width, int height);

}  // namespace engine
