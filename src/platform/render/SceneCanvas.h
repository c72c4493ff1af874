#pragma once
// In the browser, the 3D view gets a canvas of its own under the window's
// (renderer-internal): it holds the view at the render scale and the page's
// compositor stretches it over the screen, so no pass of ours spreads a scaled
// view over the full pixels. The window's canvas, transparent, carries the UI
// at full pixels on top and still receives every touch. Each canvas has its own
// WebGL context, and GL objects made in one cannot be used in the other.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SceneCanvas {
public:
    /// Puts the canvas under the window's and makes its context; null outside a
    /// browser or when the browser gives no WebGL 2 context for it. The window's
    /// context stays current.
    static std::unique_ptr<SceneCanvas> Create();
    ~SceneCanvas();
    SceneCanvas(const SceneCanvas&) = delete;
    SceneCanvas& operator=(const SceneCanvas&) = delete;

    /// Makes the 3D view's context current.
    void UseScene() const;
    /// Makes the window's context current again.
    void UseWindow() const;
    /// The canvas's pixels (its CSS size stays the screen's).
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SceneCanvas() = default;
    std::intptr_t scene_ = 0;
    std::intptr_t window_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// Lays `ui` (premultiplied RGBA, top row first, `width` × `height`) over
/// `scene` (RGBA of `sceneWidth` × `sceneHeight`, top row first), the scene
/// stretched smoothly to the UI's size as the page's compositor does; the
/// result is opaque.
std::vector<std::uint8_t> ComposeOverScene(const std::vector<std::uint8_t>& ui, int width, int height,
                                           const std::vector<std::uint8_t>& scene, int sceneWidth,
                                           int sceneHeight);

}  // namespace engine
