/*
 * Gives the 3D view a WebGL 2 canvas beneath the window's and can merge the pixels of both on the
 * CPU. In a browser, Create inserts the element, makes its context and returns an object holding
 * both context handles. UseScene and UseWindow then choose which context the following GL calls
 * reach, so drawing into the scene has to be followed by a switch back before the window is drawn.
 * Elsewhere Create returns null and the switches do nothing, while ComposeOverScene works on plain
 * pixel arrays on every platform.
 */
#include "platform/render/SceneCanvas.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/core/Log.h"

namespace engine {

#ifdef __EMSCRIPTEN__

// The new canvas takes the window canvas's place and box, just before it (so
// under it); the window's canvas loses its black background to show it.
EM_JS(int, trainsim_scene_canvas_insert, (), {
    var top = Module['canvas'] || document.getElementById('canvas');
    if (!top || !top.parentNode) return 0;
    var c = document.createElement('canvas');
    c.id = 'scene-canvas';
    c.style.cssText = 'position: fixed; inset: 0; width: 100vw; height: 100vh; display: block; ' +
                      'object-fit: contain; background: #000; pointer-events: none;';
    top.parentNode.insertBefore(c, top);
    top.style.background = 'transparent';
    return 1;
});

// Undoes the insertion. Dropping the inline background lets the page's own style for the window's
// canvas apply again.
EM_JS(void, trainsim_scene_canvas_remove, (), {
    var c = document.getElementById('scene-canvas');
    if (c) c.remove();
    var top = Module['canvas'] || document.getElementById('canvas');
    if (top) top.style.removeProperty("background");
});

std::unique_ptr<SceneCanvas> SceneCanvas::Create() {
    // The window's context has to be current on entry: its handle is restored below and kept for
    // UseWindow. It is checked first, so the page stays untouched when there is none.
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE window = emscripten_webgl_get_current_context();
    if (window <= 0 || trainsim_scene_canvas_insert() == 0) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // multisampled into a buffer of our own at high quality
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE scene = emscripten_webgl_create_context("#scene-canvas", &attributes);
    // Restored before the result is looked at, so success and failure both leave the window's
    // context current.
    emscripten_webgl_make_context_current(window);
    if (scene <= 0) {
        trainsim_scene_canvas_remove();
        LogInfo("renderer: no WebGL 2 context for the 3D view's own canvas");
        return nullptr;
    }
    std::unique_ptr<SceneCanvas> canvas(new SceneCanvas());
    canvas->scene_ = scene;
    canvas->window_ = window;
    return canvas;
}

// The contexts last as long as the page does.
SceneCanvas::~SceneCanvas() = default;

void SceneCanvas::UseScene() const {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(scene_));
}

void SceneCanvas::UseWindow() const {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(window_));
}

void SceneCanvas::Resize(int width, int height) {
    // Setting a canvas's size clears it and its drawing buffer even when the numbers are the same,
    // so an unchanged size must not reach the page.
    if (width == width_ && height == height_) return;
    emscripten_set_canvas_element_size("#scene-canvas", width, height);
    width_ = width;
    height_ = height;
}

#else

std::unique_ptr<SceneCanvas> SceneCanvas::Create() { return nullptr; }
SceneCanvas::~SceneCanvas() = default;
void SceneCanvas::UseScene() const {}
void SceneCanvas::UseWindow() const {}
void SceneCanvas::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

#endif

// Samples the scene bilinearly at each UI pixel and blends the UI over it. Both arrays must hold
// four bytes per pixel of their stated sizes, and the scene must be at least 1 × 1 for the
// clamping to have a valid range.
std::vector<std::uint8_t> ComposeOverScene(const std::vector<std::uint8_t>& ui, int width, int height,
                                           const std::vector<std::uint8_t>& scene, int sceneWidth,
                                           int sceneHeight) {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, sceneWidth - 1);
        y = std::clamp(y, 0, sceneHeight - 1);
        return static_cast<float>(scene[(static_cast<size_t>(y) * static_cast<size_t>(sceneWidth) +
                                         static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
    };
    const float sx = static_cast<float>(sceneWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(sceneHeight) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Pixel centres mapped onto the scene's pixel centres (linear filtering).
        const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        // Floor, not truncation, because the first pixels can map below zero. With a scene 2 wide
        // and a UI 4 wide, x = 0 gives fx = -0.25, so x0 = -1 and tx = 0.75; the clamp in `at`
        // turns both samples into the edge pixel.
        const int y0 = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx));
            const float tx = fx - static_cast<float>(x0);
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            const float cover = static_cast<float>(ui[i + 3]) / 255.0f;
            for (int c = 0; c < 3; ++c) {
                const float top = at(x0, y0, c) + (at(x0 + 1, y0, c) - at(x0, y0, c)) * tx;
                const float bottom = at(x0, y0 + 1, c) + (at(x0 + 1, y0 + 1, c) - at(x0, y0 + 1, c)) * tx;
                const float below = top + (bottom - top) * ty;
                // The UI's colour already includes its alpha, so only the scene is weighted. A UI
                // value of 30 with alpha 51 (cover 0.2) over a scene value of 200 gives 30 + 160 =
                // 190.
                const float v = static_cast<float>(ui[i + static_cast<size_t>(c)]) + below * (1.0f - cover);
                out[i + static_cast<size_t>(c)] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
            out[i + 3] = 255;
        }
    }
    return out;
}

}  // namespace engine
