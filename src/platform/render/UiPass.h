#pragma once
// Draws the UI's quads on top of the 3D view, in list order (renderer-internal).

#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/UiDrawList.h"

namespace engine {

class GlResourceCache;

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(bool gles, std::string* error);
    /// Draws into the whole framebuffer of `width` × `height` pixels; returns the draw calls made.
    int Draw(const UiDrawList& list, int width, int height, GlResourceCache& cache);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float textured;  ///< 0: plain colour, 1: colour times the texture, 2: colour times a coverage picture
    };
    void AddQuad(const UiQuad& quad);

    GlProgram program_;
    unsigned int vao_ = 0;
    unsigned int buffer_ = 0;
    int uScreen_ = -1;
    int uTexture_ = -1;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
