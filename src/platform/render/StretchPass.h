#pragma once
// Spreads a picture (a frame drawn into a texture) over the whole viewport,
// smoothly filtered (renderer-internal): the browser's 3D view at a reduced
// render scale, drawn straight into the page's canvas.

#include <string>

#include "platform/render/GlProgram.h"

namespace engine {

class StretchPass {
public:
    StretchPass() = default;
    ~StretchPass();
    StretchPass(const StretchPass&) = delete;
    StretchPass& operator=(const StretchPass&) = delete;

    bool Init(bool gles, std::string* error);
    /// Draws `texture` (bottom row first, as frames are) over the current viewport, opaque.
    void Draw(unsigned int texture);

private:
    GlProgram program_;
    unsigned int vao_ = 0;
};

}  // namespace engine
